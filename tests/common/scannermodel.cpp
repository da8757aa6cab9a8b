/*
 * Splits a string into tokens one character at a time, under the same ScanSettings that
 * applySettings gives a TokenScanner. next skips spaces and comments, then the first character
 * decides whether quoted, number, word or op reads the rest. They all read through get, which
 * serves handed-back characters before the text, so what one token gives back starts the next.
 */
#include "scannermodel.h"

#include "tokenscanner.h"

void applySettings(TokenScanner& scanner, const ScanSettings& settings) {
    if (settings.whitespace) scanner.ignoreWhitespace();
    if (settings.comments) scanner.ignoreComments();
    if (settings.numbers) scanner.scanNumbers();
    if (settings.strings) scanner.scanStrings();
    scanner.addWordCharacters(settings.wordChars);
    for (const std::string& op : settings.operators) scanner.addOperator(op);
}

namespace {

bool digit(int ch) { return ch >= '0' && ch <= '9'; }
bool space(int ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

std::string lower(std::string s) {
    for (char& ch : s) {
        if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    }
    return s;
}

}  // namespace

// Operators are stored in lower case and looked up the same way, so ASCII case does not matter
// when matching.
ModelScanner::ModelScanner(const std::string& source, const ScanSettings& chosen) : text(source), settings(chosen) {
    for (const std::string& o : settings.operators) operators.insert(lower(o));
}

int ModelScanner::get() {
    if (!pushed.empty()) {
        int ch = pushed.back();
        pushed.pop_back();
        return ch;
    }
    if (pos >= text.size()) {
        atEnd = true;
        return -1;
    }
    // The cast keeps bytes above 127 positive; a negative value would pass for the end of input.
    return static_cast<unsigned char>(text[pos++]);
}

bool ModelScanner::isWordChar(int ch) const {
    if (ch < 0) return false;
    if (digit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
    return settings.wordChars.find(char(ch)) != std::string::npos;
}

bool ModelScanner::isOperatorPrefix(const std::string& o) const {
    std::string key = lower(o);
    auto it = operators.lower_bound(key);
    // The set is sorted, so if some operator starts with key, the first entry not below key does
    // too. With "<=" and ">>=", the key ">" lands on ">>=".
    return it != operators.end() && it->compare(0, key.size(), key) == 0;
}

std::string ModelScanner::next() {
    int ch;
    while (true) {
        if (settings.whitespace) {
            do {
                ch = get();
            } while (space(ch));
            if (ch >= 0) unget(ch);
        }
        ch = get();
        if (ch != '/' || !settings.comments) break;
        int second = get();
        if (second == '/') {
            do {
                // The line end is consumed with the comment, but only one character of it: after
                // "\r\n" the "\n" is still to be read.
                ch = get();
            } while (ch >= 0 && ch != '\n' && ch != '\r');
        } else if (second == '*') {
            int previous = -1;
            while (true) {
                ch = get();
                if (ch < 0 || (ch == '/' && previous == '*')) break;
                previous = ch;
            }
        } else {
            unget(second);
            ch = '/';
            break;
        }
    }
    if (ch < 0) return "";
    if ((ch == '"' || ch == '\'') && settings.strings) return quoted(ch);
    // Digits are word characters too, so this test must come before the word test. "12ab" gives
    // "12" and "ab" when numbers are scanned, and one word otherwise.
    if (digit(ch) && settings.numbers) return number(ch);
    if (isWordChar(ch)) return word(ch);
    return op(ch);
}

std::string ModelScanner::word(int first) {
    std::string token(1, char(first));
    while (true) {
        int ch = get();
        if (ch < 0) return token;
        if (!isWordChar(ch)) {
            unget(ch);
            return token;
        }
        token.push_back(char(ch));
    }
}

std::string ModelScanner::number(int first) {
    std::string token(1, char(first));
    int ch = get();
    while (digit(ch)) {
        token.push_back(char(ch));
        ch = get();
    }
    if (ch == '.') {
        token.push_back('.');
        ch = get();
        while (digit(ch)) {
            token.push_back(char(ch));
            ch = get();
        }
    }
    if (ch == 'e' || ch == 'E') {
        token.push_back(char(ch));
        ch = get();
        if (ch == '+' || ch == '-') {
            int sign = ch;
            ch = get();
            if (!digit(ch)) {
                // Sign and character go back; the token keeps the exponent letter.
                unget(ch);
                // The sign goes back last because the latest character handed back is read first:
                // "2e+x" gives "2e", then "+" and "x" follow in order.
                unget(sign);
                return token;
            }
            token.push_back(char(sign));
        }
        while (digit(ch)) {
            token.push_back(char(ch));
            ch = get();
        }
    }
    unget(ch);
    return token;
}

std::string ModelScanner::quoted(int quote) {
    std::string token(1, char(quote));
    bool escaped = false;
    while (true) {
        int ch = get();
        if (ch < 0) return "error: TokenScanner found unterminated string";
        if (ch == quote && !escaped) break;
        // A backslash that is itself escaped does not escape, so a quote after two backslashes
        // ends the string.
        escaped = ch == '\\' && !escaped;
        token.push_back(char(ch));
    }
    token.push_back(char(quote));
    return token;
}

std::string ModelScanner::op(int first) {
    std::string token(1, char(first));
    // Reads on while the token could still grow into an operator, then gives characters back until
    // it is one or a single character is left. With ">" and ">>=", the input ">>1" is read whole,
    // then "1" and the second ">" go back and ">" is returned.
    while (isOperatorPrefix(token)) {
        int ch = get();
        if (ch < 0) break;
        token.push_back(char(ch));
    }
    while (token.size() >= 2 && operators.count(lower(token)) == 0) {
        unget(static_cast<unsigned char>(token.back()));
        token.pop_back();
    }
    return token;
}
