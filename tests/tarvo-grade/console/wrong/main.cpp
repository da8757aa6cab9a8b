/*
 * Prints the difference labelled as a sum: 2 and 3 give -1.
 */
#include <iostream>

int Main() {
    int a = 0, b = 0;
    std::cin >> a >> b;
    std::cout << "Sum: " << a - b << "\n";
    return 0;
}
