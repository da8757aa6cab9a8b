// Reads the reduced-JSON values of quillet-data.txt and prints each one back
// in compact form on a line of its own.
#include "error.h"
#include "json.h"
#include "tokenscanner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void writeOut(const std::string& text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

}  // namespace

int Main() {
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();

    std::ifstream input("quillet-data.txt");
    scanner.setInput(input);

    std::string line;
    while (true) {
        try {
            JSONElement* element = parseJSON(scanner);
            if (element == nullptr) break;
            line.clear();
            prettyPrintJSON(element, line);
            disposeJSON(element);
            line.push_back('\n');
            writeOut(line);
        } catch (ErrorException& ex) {
            writeOut(ex.getMessage() + "\n");
        }
    }

    std::cout << std::endl << "Everything's been read in and printed out." << std::endl;
    return 0;
}
