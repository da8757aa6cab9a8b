/*
 * Prints a name that is declared nowhere, so it does not compile.
 */
#include <iostream>

int Main() {
    std::cout << "Sum: " << undeclared << "\n";
    return 0;
}
