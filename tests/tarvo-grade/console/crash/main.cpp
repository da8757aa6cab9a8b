/*
 * Reads a number, then stores it through a null volatile pointer.
 */
#include <iostream>

int Main() {
    int a = 0;
    std::cin >> a;
    volatile int* nowhere = nullptr;
    *nowhere = a;
    return 0;
}
