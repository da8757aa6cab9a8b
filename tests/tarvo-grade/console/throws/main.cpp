/*
 * Adds two numbers, but a negative first one throws std::out_of_range before any sum is printed.
 */
#include <iostream>
#include <stdexcept>

int Main() {
    int a = 0, b = 0;
    std::cin >> a >> b;
    if (a < 0) throw std::out_of_range("negative numbers are not summed");
    std::cout << "Sum: " << a + b << "\n";
    return 0;
}
