// Prompts, reads a line and echoes it on standard output and standard error,
// first with the C++ streams and then with the C streams.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int Main() {
    std::cout << "Your name? ";
    std::string line;
    if (!std::getline(std::cin, line)) return 1;
    std::cout << "out:" << line << std::endl;
    std::cerr << "err:" << line << std::endl;

    std::printf("Again? ");
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, stdin) == nullptr) return 1;
    buffer[std::strcspn(buffer, "\n")] = '\0';
    std::printf("out:%s\n", buffer);
    std::fflush(stdout);
    std::fprintf(stderr, "err:%s\n", buffer);
    return 0;
}
