// libFuzzer target: quillet's reader, printer and disposal on arbitrary bytes.
// Every value read prints to a text that reads back to the same printed text.
#include "error.h"
#include "fuzzinput.h"
#include "json.h"
#include "tokenscanner.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void configure(TokenScanner& scanner) {
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
}

/// The printed form of the one value in text, read again.
std::string reread(const std::string& text) {
    std::istringstream input(text);
    TokenScanner scanner;
    configure(scanner);
    scanner.setInput(input);
    JSONElement* element = nullptr;
    try {
        element = parseJSON(scanner);
    } catch (ErrorException& e) {
        fuzzFailure("printed text does not read back: " + e.getMessage() + "\n" + text);
    }
    if (element == nullptr) fuzzFailure("printed text reads as nothing: " + text);
    std::string out;
    prettyPrintJSON(element, out);
    disposeJSON(element);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    TokenScanner scanner;
    configure(scanner);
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
        } catch (ErrorException&) {
            continue;
        }
        if (reread(out) != out) fuzzFailure("printing what was read back changes it:\n" + out);
    }
    fuzzFailure("more values than bytes");
}
