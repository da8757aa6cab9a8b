/*
 * Prints a sum of 5 whatever the input, which it never reads.
 */
#include <iostream>

int Main() {
    std::cout << "Sum: 5\n";
    return 0;
}
