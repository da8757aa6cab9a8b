// Adds the numbers it reads until the end of its input.
#include <iostream>

int Main() {
    long total = 0;
    int count = 0;
    long n;
    std::cout << "Numbers, please:" << std::endl;
    while (std::cin >> n) {
        total += n;
        count++;
    }
    std::cout << count << " numbers, total " << total << std::endl;
    return 0;
}
