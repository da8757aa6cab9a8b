#ifndef TARVO_TESTS_QUILLET_READJSON_H
#define TARVO_TESTS_QUILLET_READJSON_H

#include "json.h"
#include "tokenscanner.h"

#include <sstream>
#include <string>

/// The first value of text, read with the scanner set up as quillet sets it.
inline JSONElement* readJSON(const std::string& text) {
    std::istringstream input(text);
    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
    scanner.setInput(input);
    return parseJSON(scanner);
}

#endif
