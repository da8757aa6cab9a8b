// Prints 400 numbered lines with three needles near the end and some Japanese, Chinese and Korean text,
// then reads a line and prints it back.
#include <iostream>
#include <string>

int Main() {
    for (int i = 1; i <= 400; i++) {
        if (i == 350) {
            std::cout << "Needle one\n";
        } else if (i == 380) {
            std::cout << "needle two, NeEdLe three\n";
        } else {
            std::cout << "line " << i << "\n";
        }
    }
    std::cout << "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe4\xb8\xad\xe6\x96\x87 \xed\x95\x9c\xea\xb5\xad\xec\x96\xb4\n";
    std::cout << "Your line? ";
    std::string line;
    if (!std::getline(std::cin, line)) return 1;
    std::cout << "got:" << line << std::endl;
    return 0;
}
