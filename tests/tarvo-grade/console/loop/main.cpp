#include <iostream>

int Main() {
    int a = 0;
    std::cin >> a;
    for (volatile int spin = 0;; spin = spin + 1) {}
}
