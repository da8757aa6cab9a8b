// Integer tokens read by the reader's fast path give exactly what
// stringToInteger gives: the same value, or the same message.
#include "errorexpect.h"
#include "json.h"
#include "readjson.h"
#include "strlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the reader makes of text, one number token: its value in decimal, or
// the message it raises.
std::string readBack(const std::string& text) {
    _errorsAreCatchable = true;
    try {
        JSONElement* element = readJSON(text);
        if (element == nullptr || element->type != JSONInteger) return "not an integer";
        std::string value = std::to_string(element->value.intValue);
        disposeJSON(element);
        return value;
    } catch (ErrorException& e) {
        return e.getMessage();
    }
}

std::string expectedFor(const std::string& token) {
    _errorsAreCatchable = true;
    try {
        return std::to_string(stringToInteger(token));
    } catch (ErrorException& e) {
        return e.getMessage();
    }
}

TEST(JSONRead, IntegerTokensReadAsStringToIntegerReadsThem) {
    const char* const tokens[] = {
        "0",           "7",
        "42",          "007",
        "12345678",    "123456789",
        "1234567890",  "2147483647",
        "2147483648",  "4294967296",
        "9999999999",  "00000000001",
        "99999999999", "0000000000",
        "12.5",        "1e5",
        "1E+5",        "123456789.5",
        "1234567.",    "9.9e-1",
        "123456789e1", "00000002147483647",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        EXPECT_EQ(readBack(token), expectedFor(token));
    }
}

TEST(JSONRead, EveryLengthAndEveryPlaceOfANonDigit) {
    // Digit runs of 1 to 11, each also with a '.' or an 'e' at every place
    // after the first, so each byte of the fast path's checks is tried.
    uint32_t state = 12345;
    auto digit = [&state] {
        state = state * 1103515245 + 12345;
        return static_cast<char>('0' + (state >> 16) % 10);
    };
    for (int length = 1; length <= 11; length++) {
        for (int round = 0; round < 20; round++) {
            std::string token;
            for (int i = 0; i < length; i++) token.push_back(i == 0 ? static_cast<char>('1' + round % 9) : digit());
            std::vector<std::string> variants = {token};
            for (int place = 1; place < length; place++) {
                for (char mark : {'.', 'e'}) {
                    std::string variant = token;
                    variant[static_cast<size_t>(place)] = mark;
                    variants.push_back(variant);
                }
            }
            for (const std::string& variant : variants) {
                SCOPED_TRACE(variant);
                EXPECT_EQ(readBack(variant), expectedFor(variant));
            }
        }
    }
}

}  // namespace
