// libFuzzer target: the string utilities, each checked against a plain model
// of its rule: number conversions both ways, case, trimming, prefixes.
#include "error.h"
#include "fuzzinput.h"
#include "strlib.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool space(char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }
bool digit(char ch) { return ch >= '0' && ch <= '9'; }
// Only ASCII letters change case, 32 codes apart; all other bytes pass through.
char lowerOf(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; }
char upperOf(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch; }

/// The text between leading and trailing whitespace.
std::string modelTrim(const std::string& s) {
    // The end is cut first, so for a text of blanks end reaches 0, the second loop does not run
    // and the result is empty.
    size_t start = 0;
    size_t end = s.size();
    while (end > 0 && space(s[end - 1])) end--;
    while (start < end && space(s[start])) start++;
    return s.substr(start, end - start);
}

/// Whole text, blanks around it allowed: sign and decimal digits, in the int range.
bool modelInteger(const std::string& s, int& value) {
    std::string t = modelTrim(s);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Refuses an empty or blank text as well as a sign with nothing after it.
    if (i == t.size()) return false;
    long long magnitude = 0;
    for (; i < t.size(); i++) {
        if (!digit(t[i])) return false;
        magnitude = magnitude * 10 + (t[i] - '0');
        // Stops long numbers from overflowing; 2^32 is already beyond the int range with either
        // sign.
        if (magnitude > 1LL << 32) magnitude = 1LL << 32;
    }
    long long v = negative ? -magnitude : magnitude;
    // The sign counts here: "-2147483648" passes and "2147483648" does not.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

/// Whole text, blanks around it allowed: sign, digits with an optional fraction, optional exponent; finite.
bool modelReal(const std::string& s, double& value) {
    std::string t = modelTrim(s);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) i++;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." fails.
    size_t digits = 0;
    while (i < t.size() && digit(t[i])) i++, digits++;
    if (i < t.size() && t[i] == '.') {
        i++;
        while (i < t.size() && digit(t[i])) i++, digits++;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        i++;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) i++;
        size_t exponentDigits = 0;
        while (i < t.size() && digit(t[i])) i++, exponentDigits++;
        // An exponent mark needs digits of its own: "1e" and "1e+" are refused.
        if (exponentDigits == 0) return false;
    }
    // Keeps out forms strtod would take, such as "0x10", where the scan stops at the x.
    if (i != t.size()) return false;
    value = std::strtod(t.c_str(), nullptr);
    // "1e999" fits the grammar but overflows to infinity and is refused; a number too small for a
    // double stays finite and passes.
    return std::isfinite(value);
}

// Gives the message of the error that action raises, or an empty string if it raises none. As
// action is a plain function pointer, a lambda passed here cannot capture anything.
std::string errorOf(void (*action)(const std::string&), const std::string& arg) {
    try {
        action(arg);
    } catch (const ErrorException& e) {
        return e.getMessage();
    }
    return "";
}

void checkIntegerText(const std::string& text) {
    int want = 0;
    const bool valid = modelInteger(text, want);
    int got = 0;
    std::string message = errorOf([](const std::string& s) { stringToInteger(s); }, text);
    // Fails both ways: when a valid text raises an error and when an invalid one raises none.
    if (valid != message.empty()) fuzzFailure("stringToInteger accepts wrongly: " + message);
    if (valid) {
        got = stringToInteger(text);
        if (got != want) fuzzFailure("stringToInteger value");
        if (integerToString(got) != std::to_string(got)) fuzzFailure("integerToString");
    } else if (message != "stringToInteger: Illegal integer format (" + text + ")") {
        fuzzFailure("stringToInteger message: " + message);
    }
}

void checkRealText(const std::string& text) {
    double want = 0;
    const bool valid = modelReal(text, want);
    std::string message = errorOf([](const std::string& s) { stringToReal(s); }, text);
    if (valid != message.empty()) fuzzFailure("stringToReal accepts wrongly: " + message);
    if (valid) {
        double got = stringToReal(text);
        // Compares the bytes rather than the values, so that "-0" must give negative zero, which
        // == would not tell from 0.
        if (std::memcmp(&got, &want, sizeof got) != 0) fuzzFailure("stringToReal value");
        char expected[64];
        // Six significant digits, with a capital E in exponents: 1234567 prints as "1.23457E+06".
        std::snprintf(expected, sizeof expected, "%.6G", got);
        if (realToString(got) != expected) fuzzFailure("realToString gives " + realToString(got) + ", not " + expected);
    } else if (message != "stringToReal: Illegal floating-point format (" + text + ")") {
        fuzzFailure("stringToReal message: " + message);
    }
}

void checkTextFunctions(const std::string& a, const std::string& b) {
    std::string upper = a;
    std::string lower = a;
    for (char& ch : upper) ch = upperOf(ch);
    for (char& ch : lower) ch = lowerOf(ch);
    if (toUpperCase(a) != upper || toLowerCase(a) != lower) fuzzFailure("case conversion");
    if (trim(a) != modelTrim(a)) fuzzFailure("trim");
    bool same = a.size() == b.size();
    // Different lengths leave same false from the start, so the loop never reads past the end of
    // b.
    for (size_t i = 0; same && i < a.size(); i++) same = lowerOf(a[i]) == lowerOf(b[i]);
    if (equalsIgnoreCase(a, b) != same) fuzzFailure("equalsIgnoreCase");
    const bool starts = a.size() >= b.size() && a.compare(0, b.size(), b) == 0;
    // The length test has to come first: with a longer b the subtraction would wrap and compare
    // would throw.
    const bool ends = a.size() >= b.size() && a.compare(a.size() - b.size(), b.size(), b) == 0;
    if (startsWith(a, b) != starts || endsWith(a, b) != ends) fuzzFailure("startsWith or endsWith");
    // The overloads for a single character are tried with the first one of b, so b must have one.
    if (!b.empty()) {
        if (startsWith(a, b[0]) != (!a.empty() && a[0] == b[0])) fuzzFailure("startsWith a character");
        if (endsWith(a, b[0]) != (!a.empty() && a.back() == b[0])) fuzzFailure("endsWith a character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    FuzzInput input(data, size);
    // One byte sets the length, 0 to 15, and the text is whatever follows.
    const std::string prefix = input.take(input.byte() % 16);
    const std::string text = input.rest();
    checkIntegerText(text);
    checkRealText(text);
    checkTextFunctions(text, prefix);
    // Swapping the arguments also tries a prefix or suffix that is longer than the text.
    checkTextFunctions(prefix, text);
    // Reads the leading bytes again as a double, which reaches values such as NaN, infinities and
    // subnormal numbers.
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, sizeof d);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.6G", d);
        if (realToString(d) != expected) fuzzFailure("realToString of raw bits");
    }
    return 0;
}
