// Prompts for lines and answers each with its bytes and length (a long line with
// its length and a checksum), until the end of its input; after the line
// "elsewhere" its output goes to /dev/null.
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

int Main() {
    std::string line;
    while (std::cout << "n? " && std::getline(std::cin, line)) {
        if (line.size() <= 80) {
            std::cout << "got:" << line << " (" << line.size() << ")\n";
        } else {
            long sum = 0;
            for (size_t i = 0; i < line.size(); i++)
                sum = (sum + (i + 1) * static_cast<unsigned char>(line[i])) % 1000003;
            std::cout << "got " << line.size() << " bytes, sum " << sum << "\n";
        }
        if (line == "elsewhere") {
            std::cout.flush();
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    std::cout << "end" << std::endl;
    return 0;
}
