/*
 * Converts between numbers and text and tests or trims strings byte by byte. Both parsers accept
 * whitespace around the number, reject any other leftover text, and report failure through error()
 * with the offending string.
 */
#include "strlib.h"

#include "error.h"

#include <cctype>
#include <cstdint>
#include <sstream>

namespace {

// The cast matters: std::isspace is undefined for negative char values other than EOF.
bool isSpaceByte(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

bool isDigitByte(char ch) { return ch >= '0' && ch <= '9'; }

// Same acceptance as extracting an int from a string stream and then
// requiring only whitespace after it.
bool parseInteger(const std::string& str, int& result) {
    size_t i = 0;
    const size_t n = str.size();
    while (i < n && isSpaceByte(str[i])) i++;
    bool negative = false;
    if (i < n && (str[i] == '+' || str[i] == '-')) {
        negative = str[i] == '-';
        i++;
    }
    if (i >= n || !isDigitByte(str[i])) return false;
    // The negative range reaches one further, so "-2147483648" parses while "2147483648" is
    // rejected.
    const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    uint64_t value = 0;
    bool tooLarge = false;
    for (; i < n && isDigitByte(str[i]); i++) {
        // Once over the limit, digits are still consumed but no longer added, so value stays below
        // about 2.2e10 and cannot wrap however long the input is.
        if (!tooLarge) {
            value = value * 10 + static_cast<uint64_t>(str[i] - '0');
            if (value > limit) tooLarge = true;
        }
    }
    while (i < n && isSpaceByte(str[i])) i++;
    if (tooLarge || i != n) return false;
    // Negated in 64 bits because 2147483648 itself does not fit an int.
    result = negative ? static_cast<int>(-static_cast<int64_t>(value)) : static_cast<int>(value);
    return true;
}

}  // namespace

std::string integerToString(int n) { return std::to_string(n); }

int stringToInteger(std::string str) {
    int value = 0;
    if (!parseInteger(str, value)) {
        error("stringToInteger: Illegal integer format (" + str + ")");
    }
    return value;
}

std::string realToString(double d) {
    std::ostringstream stream;
    // Default stream precision applies: 1234567 becomes "1.23457E+06".
    stream << std::uppercase << d;
    return stream.str();
}

double stringToReal(std::string str) {
    std::istringstream stream(str);
    double value = 0;
    stream >> value;
    // For "1.5" the read already hit the end, and skipping whitespace then could set the fail
    // flag; for "1.5 " the skip is what reaches the end.
    if (!stream.fail() && !stream.eof()) stream >> std::ws;
    // Some C++ libraries read hexadecimal floating point too; only decimal is a real here.
    const bool hexadecimal = str.find_first_of("xXpP") != std::string::npos;
    if (stream.fail() || !stream.eof() || hexadecimal) {
        error("stringToReal: Illegal floating-point format (" + str + ")");
    }
    return value;
}

std::string toUpperCase(std::string str) {
    for (char& ch : str) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return str;
}

std::string toLowerCase(std::string str) {
    for (char& ch : str) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return str;
}

bool equalsIgnoreCase(std::string s1, std::string s2) {
    if (s1.length() != s2.length()) return false;
    for (size_t i = 0; i < s1.length(); i++) {
        if (std::tolower(static_cast<unsigned char>(s1[i])) != std::tolower(static_cast<unsigned char>(s2[i]))) {
            return false;
        }
    }
    return true;
}

bool startsWith(std::string str, std::string prefix) {
    return str.length() >= prefix.length() && str.compare(0, prefix.length(), prefix) == 0;
}

bool startsWith(std::string str, char prefix) { return !str.empty() && str[0] == prefix; }

bool endsWith(std::string str, std::string suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a longer suffix.
    // An empty suffix always matches.
    return str.length() >= suffix.length() && str.compare(str.length() - suffix.length(), suffix.length(), suffix) == 0;
}

bool endsWith(std::string str, char suffix) { return !str.empty() && str.back() == suffix; }

std::string trim(std::string str) {
    // Signed, so that an empty or all-space string can leave finish at -1, giving substr(0, 0).
    // For "  ab " start is 2 and finish 3, so two characters are kept.
    long finish = static_cast<long>(str.length()) - 1;
    while (finish >= 0 && isSpaceByte(str[finish])) finish--;
    long start = 0;
    while (start <= finish && isSpaceByte(str[start])) start++;
    return str.substr(start, finish - start + 1);
}
