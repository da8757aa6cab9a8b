// Reads one word and goes wrong the way it names: for the headless runner's tests.
#include "error.h"

#include <csignal>
#include <iostream>
#include <stdexcept>
#include <string>

int Main() {
    std::cout << "How shall I fail? ";
    std::string how;
    if (!(std::cin >> how)) {
        std::cout << "no answer" << std::endl;
        return 0;
    }
    std::cout << "failing by " << how << std::endl;
    volatile int zero = 0;
    volatile int seven = 7;
    if (how == "divide") return seven / zero;
    if (how == "null") *static_cast<volatile int*>(nullptr) = 1;
    if (how == "abort") std::raise(SIGABRT);
    if (how == "throw") throw std::runtime_error("my own failure");
    if (how == "error") error("the library says no");
    if (how == "loop") {
        while (true) {}
    }
    if (how == "return3") return 3;
    return 0;
}
