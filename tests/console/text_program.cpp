// UTF-8 out and in, numbers read until end of input, and output and error
// lines interleaved.
#include <cstdio>
#include <iostream>
#include <string>

int Main() {
    std::cout << "caf\u00e9, na\u00efve, 3 \u20ac" << std::endl;
    std::cout << "Name? ";
    std::string name;
    if (!std::getline(std::cin, name)) return 1;
    std::cout << "bytes:";
    for (unsigned char c : name) std::printf(" %02x", c);
    std::cout << "\nhello " << name << "\nnumbers? ";
    int n, sum = 0, count = 0;
    while (std::cin >> n) {
        sum += n;
        count++;
    }
    std::cout << "sum " << sum << " of " << count << (std::cin.eof() ? " at end of input" : "") << "\n";
    for (int i = 0; i < 2; i++) {
        std::cout << "out " << i << "\n";
        std::cerr << "err " << i << "\n";
    }
    return 0;
}
