// Prompts, reads a line and echoes it on standard output and standard error;
// then reads a second line the same way (so a test can quit while it waits).
#include <iostream>
#include <string>

int Main() {
    for (const char* prompt : {"Your name? ", "Again? "}) {
        std::cout << prompt;
        std::string line;
        if (!std::getline(std::cin, line)) return 1;
        std::cout << "out:" << line << std::endl;
        std::cerr << "err:" << line << std::endl;
    }
    return 0;
}
