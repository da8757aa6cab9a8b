// Reads the reduced-JSON values of quillet-data.txt and prints each one back
// in compact form on a line of its own.
#include "error.h"
#include "json.h"
#include "tokenscanner.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <new>
#include <string>

namespace {

const char* const kDataFile = "quillet-data.txt";
constexpr std::size_t kInputBuffer = std::size_t(1) << 18;

void writeOut(const std::string& text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

void cannotRead(int reason) {
    std::string why = reason != 0 ? std::strerror(reason) : "read error";
    error(std::string("Cannot read ") + kDataFile + ": " + why);
}

// A missing file reads as empty; one that is there but cannot be read fails.
void openData(std::ifstream& input) {
    // Read in large steps: fewer calls into the system, and fewer tokens cut
    // by the end of the buffer, which the scanner reads the slow way.
    static char inputBuffer[kInputBuffer];
    input.rdbuf()->pubsetbuf(inputBuffer, sizeof inputBuffer);
    errno = 0;
    input.open(kDataFile);
    if (!input.is_open()) {
        if (errno != ENOENT) cannotRead(errno);
        return;
    }
    errno = 0;
    input.peek();
    // A folder opens; reading it fails, which some C++ libraries report as the end of the file.
    if (input.bad() || (input.eof() && errno != 0)) cannotRead(errno);
    input.clear();
}

// Writes the value's line and frees the value.
void printAndDispose(JSONElement* element) {
    try {
        printAndDisposeJSON(element, std::cout);
    } catch (std::bad_alloc&) {
        error(kOutOfMemory);
    }
}

}  // namespace

int Main() {
#ifdef M_MXFAST
    // A value's many small parts are freed together; without fast bins they
    // are merged as they are freed, not all at once by a later large request.
    mallopt(M_MXFAST, 0);
#endif
#ifdef M_TRIM_THRESHOLD
    // The heap freed with one value is kept for the next, not handed back
    // and faulted in again.
    mallopt(M_TRIM_THRESHOLD, 1 << 28);
#endif
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();

    std::ifstream input;
    openData(input);
    scanner.setInput(input);

    while (true) {
        try {
            JSONElement* element = parseJSON(scanner);
            if (element == nullptr) break;
            printAndDispose(element);
        } catch (ErrorException& ex) {
            writeOut(ex.getMessage() + "\n");
        }
    }
    if (input.bad()) cannotRead(errno);

    std::cout << std::endl << "Everything's been read in and printed out." << std::endl;
    return 0;
}
