/*
 * Prints the sum on standard output and a debug line on standard error.
 */
#include <iostream>

int Main() {
    int a = 0, b = 0;
    std::cin >> a >> b;
    std::cerr << "debug: read " << a << " and " << b << std::endl;
    std::cout << "Sum: " << a + b << "\n";
    return 0;
}
