#include <iostream>

int Main() {
    std::cout << std::endl << "Everything's been read in and printed out." << std::endl;
    return 0;
}
