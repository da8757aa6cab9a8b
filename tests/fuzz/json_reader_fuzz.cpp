// libFuzzer target: quillet's reader, printer and disposal on arbitrary bytes.
#include "error.h"
#include "json.h"
#include "tokenscanner.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
    scanner.setInput(input);
    std::string out;
    // Every value or failure consumes at least one token, so this ends; the
    // bound only guards against a regression turning into a hang.
    for (size_t round = 0; round <= size + 1; round++) {
        try {
            JSONElement* element = parseJSON(scanner);
            if (element == nullptr) return 0;
            out.clear();
            prettyPrintJSON(element, out);
            disposeJSON(element);
        } catch (ErrorException&) {}
    }
    __builtin_trap();
}
