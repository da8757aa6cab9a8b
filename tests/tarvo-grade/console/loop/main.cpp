#include <iostream>

int Main() {
    int a = 0;
    std::cin >> a;
    for (volatile unsigned spin = 0;; spin = spin + 1) {}  // unsigned: wraps, never overflows
}
