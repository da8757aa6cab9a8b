// libFuzzer target: colour names and "#" forms, checked against a model of
// the name table and of reading one hexadecimal int; packed colours back to text.
#include "error.h"
#include "fuzzinput.h"
#include "gcolors.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Codes 9 to 13 run from tab to carriage return; bytes above 127 never match, whether char is
// signed or not.
bool space(char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

// The -1 for any other character is what ends the digit loop in modelHex.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

/// One hexadecimal int as formatted input reads it (blanks, sign, optional 0x), then only blanks.
bool modelHex(const std::string& s, int& value) {
    size_t i = 0;
    while (i < s.size() && space(s[i])) i++;
    bool negative = false;
    // Steps over either sign, but only a minus sets negative.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Once the prefix is skipped at least one digit must follow, so "0x" alone fails the digit
    // count below.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) i += 2;
    long long magnitude = 0;
    size_t digits = 0;
    for (; i < s.size() && hexDigit(s[i]) >= 0; i++, digits++) {
        magnitude = magnitude * 16 + hexDigit(s[i]);
        // Holding the value at 2^32 keeps a long run of digits from overflowing, and that value is
        // still outside the int range with either sign.
        if (magnitude > 1LL << 32) magnitude = 1LL << 32;
    }
    if (digits == 0) return false;
    while (i < s.size() && space(s[i])) i++;
    if (i != s.size()) return false;
    long long v = negative ? -magnitude : magnitude;
    // Checked after the sign is applied: "-80000000" is INT_MIN and passes, while "80000000" and
    // "FFFFFFFF" are refused.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

// Keys must be lower case without blanks or underscores, the form model() reduces a name to before
// the lookup.
const std::map<std::string, int>& table() {
    static const std::map<std::string, int> names = {
        {"black", 0x000000}, {"darkgray", 0x595959}, {"gray", 0x999999},    {"lightgray", 0xBFBFBF},
        {"white", 0xFFFFFF}, {"red", 0xFF0000},      {"yellow", 0xFFFF00},  {"green", 0x00FF00},
        {"cyan", 0x00FFFF},  {"blue", 0x0000FF},     {"magenta", 0xFF00FF}, {"orange", 0xFFC800},
        {"pink", 0xFFAFAF}};
    return names;
}

/// The packed colour, or "error: " and the message.
std::string model(const std::string& name) {
    if (name.empty()) return "-1";
    if (name[0] == '#') {
        int value = 0;
        // The number of digits is not limited to six: "#FF" gives 255 and "#-1" gives -1.
        if (!modelHex(name.substr(1), value)) return "error: setColor: Illegal color - " + name;
        return std::to_string(value);
    }
    std::string canonical;
    for (char ch : name) {
        // "Dark_ Gray" becomes "darkgray" and is found; the error message below still quotes the
        // name as given.
        if (space(ch) || ch == '_') continue;
        canonical += ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
    }
    auto it = table().find(canonical);
    if (it == table().end()) return "error: setColor: Undefined color - " + name;
    return std::to_string(it->second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::string got;
    try {
        got = std::to_string(convertColorToRGB(name));
    } catch (const ErrorException& e) {
        got = "error: " + e.getMessage();
    }
    const std::string want = model(name);
    if (got != want) fuzzFailure("convertColorToRGB gives " + got + ", model " + want);
    // The leading bytes serve a second time as a packed colour; shorter inputs cannot fill an int.
    if (size >= 4) {
        int rgb;
        std::memcpy(&rgb, data, sizeof rgb);
        // Room for "#", six digits and the terminating zero.
        char expected[8];
        std::snprintf(expected, sizeof expected, "#%02X%02X%02X", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        // The top byte does not show in the text, except that -1 as a whole stands for no colour:
        // 0x00FFFFFF gives "#FFFFFF", but 0xFFFFFFFF gives an empty string.
        if (convertRGBToColor(rgb) != (rgb == -1 ? std::string() : std::string(expected))) {
            fuzzFailure("convertRGBToColor of " + std::to_string(rgb));
        }
    }
    return 0;
}
