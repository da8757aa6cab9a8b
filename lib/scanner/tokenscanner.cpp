#include "tokenscanner.h"

#include "error.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <utility>

// Built into nextToken, its only caller, to spare a call per token.
#if defined(__GNUC__)
#define TARVO_HOT_PATH __attribute__((always_inline)) inline
#else
#define TARVO_HOT_PATH inline
#endif

namespace {

constexpr bool isDigit(int ch) { return ch >= '0' && ch <= '9'; }
constexpr bool isSpace(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
constexpr bool isLetter(int ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

/// A 256-entry membership table over byte values.
struct CharTable {
    bool has[256];
};

template <typename Pred>
constexpr CharTable makeTable(Pred pred) {
    CharTable table{};
    for (int ch = 0; ch < 256; ch++) table.has[ch] = pred(ch);
    return table;
}

constexpr CharTable kDigits = makeTable(isDigit);
constexpr CharTable kSpaces = makeTable(isSpace);
constexpr CharTable kLineBody = makeTable([](int ch) { return ch != '\n' && ch != '\r'; });

/// A run of the characters marked in a table.
struct TableRun {
    const bool* table;

    bool has(int ch) const { return table[ch]; }
    const char* end(const char* p, const char* stop) const {
        while (p != stop && table[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }
};

/// The body of a quoted string up to its closing quote or a backslash.
struct QuotedRun {
    char quote;

    bool has(int ch) const { return ch != static_cast<unsigned char>(quote) && ch != '\\'; }
    const char* end(const char* p, const char* stop) const {
        const uint64_t ones = 0x0101010101010101ULL;
        const uint64_t highs = 0x8080808080808080ULL;
        const uint64_t quotes = ones * static_cast<unsigned char>(quote);
        const uint64_t backslashes = ones * uint64_t('\\');
        while (stop - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            uint64_t a = word ^ quotes;
            uint64_t b = word ^ backslashes;
            // The lowest flag marks the first quote or backslash exactly.
            uint64_t hits = (((a - ones) & ~a) | ((b - ones) & ~b)) & highs;
            if (hits != 0) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                return p + (__builtin_ctzll(hits) >> 3);
#else
                break;
#endif
            }
            p += 8;
        }
        while (p != stop && has(static_cast<unsigned char>(*p))) ++p;
        return p;
    }
};

/// Reaches the get area of a stream buffer, which sbumpc itself works on.
struct BufferAccess : std::streambuf {
    static char* next(std::streambuf* buf) { return (buf->*&BufferAccess::gptr)(); }
    static char* end(std::streambuf* buf) { return (buf->*&BufferAccess::egptr)(); }
    static void advance(std::streambuf* buf, std::ptrdiff_t n) { (buf->*&BufferAccess::gbump)(int(n)); }
};

/// Longest stretch handed to gbump at once.
constexpr std::ptrdiff_t kMaxChunk = 1 << 30;

/// The stream's buffer when taking characters from its get area does what get() would, else null.
std::streambuf* directBuffer(std::istream* input) {
    if (input->rdstate() != 0 || input->tie() != nullptr) return nullptr;
    return input->rdbuf();
}

void markWordCharacters(bool* table, const std::string& extra) {
    for (int ch = 0; ch < 256; ch++) table[ch] = isLetter(ch) || isDigit(ch);
    for (char ch : extra) table[static_cast<unsigned char>(ch)] = true;
}

/// Builds a token from its first character and the buffered text [rest, stop);
/// begin is where the first character lies in the buffer, or null.
/// The token starts out empty, so appending is the cheapest way to fill it.
void buildToken(std::string& token, const char* begin, int first, const char* rest, const char* stop) {
    if (begin != nullptr) {
        token.append(begin, std::size_t(stop - begin));
        return;
    }
    token.push_back(static_cast<char>(first));
    token.append(rest, std::size_t(stop - rest));
}

int digitValue(char ch) {
    if (isDigit(ch)) return ch - '0';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
    return -1;
}

char simpleEscape(char e) {
    switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return e;
    }
}

}  // namespace

TokenScanner::TokenScanner() : TokenScanner(std::string()) {}

TokenScanner::TokenScanner(std::string str) {
    resetCharacterTables();
    setInput(std::move(str));
}

TokenScanner::TokenScanner(std::istream& infile) {
    resetCharacterTables();
    setInput(infile);
}

void TokenScanner::resetCharacterTables() {
    markWordCharacters(wordCharTable, extraWordChars);
    std::fill(std::begin(operatorStartTable), std::end(operatorStartTable), false);
    markSingleCharacters();
}

// Marks the characters that make a token of their own under the current options.
void TokenScanner::markSingleCharacters() {
    for (int ch = 0; ch < 256; ch++) {
        bool starts = (whitespaceIgnored && isSpace(ch)) || ((ch == '"' || ch == '\'') && stringsScanned) ||
                      (ch == '/' && commentsIgnored) || (isDigit(ch) && numbersScanned) || wordCharTable[ch] ||
                      operatorStartTable[ch];
        singleCharTable[ch] = !starts;
    }
}

TokenScanner::~TokenScanner() { releaseInput(); }

void TokenScanner::setInput(std::string str) {
    std::string text = std::move(str);
    std::istream* fresh = new std::istringstream(text);
    releaseInput();
    inputText = std::move(text);
    input = fresh;
    ownsInput = true;
    pushedChars.clear();
    pushedTokens.clear();
}

void TokenScanner::setInput(std::istream& infile) {
    releaseInput();
    input = &infile;
    ownsInput = false;
    pushedChars.clear();
    pushedTokens.clear();
}

void TokenScanner::releaseInput() {
    if (ownsInput) delete input;
    input = nullptr;
    ownsInput = false;
}

void TokenScanner::ignoreWhitespace() {
    whitespaceIgnored = true;
    markSingleCharacters();
}

void TokenScanner::ignoreComments() {
    commentsIgnored = true;
    markSingleCharacters();
}

void TokenScanner::scanNumbers() {
    numbersScanned = true;
    markSingleCharacters();
}

void TokenScanner::scanStrings() {
    stringsScanned = true;
    markSingleCharacters();
}

void TokenScanner::addWordCharacters(std::string str) {
    extraWordChars += str;
    markWordCharacters(wordCharTable, extraWordChars);
    markSingleCharacters();
}

bool TokenScanner::isWordCharacter(char ch) const { return wordCharTable[static_cast<unsigned char>(ch)]; }

void TokenScanner::addOperator(std::string op) {
    if (!op.empty()) {
        unsigned char first = static_cast<unsigned char>(op[0]);
        operatorStartTable[first] = true;
        if (isLetter(first)) operatorStartTable[first ^ 0x20] = true;
        markSingleCharacters();
    }
    operators.add(std::move(op));
}

std::string TokenScanner::nextToken() {
    // One named result on every path, so it is built in place.
    std::string token;
    if (!pushedTokens.isEmpty()) {
        token = pushedTokens.pop();
    } else if (!scanBufferedToken(token)) {
        int ch = readTokenStart();
        if (ch < 0) return token;
        if ((ch == '"' || ch == '\'') && stringsScanned) {
            token = scanString(ch);
        } else if (isDigit(ch) && numbersScanned) {
            token = scanNumber(ch);
        } else if (isWordCharacter(static_cast<char>(ch))) {
            token = scanWord(ch);
        } else {
            token = scanOperator(ch);
        }
    }
    return token;
}

void TokenScanner::saveToken(std::string token) { pushedTokens.push(std::move(token)); }

bool TokenScanner::hasMoreTokens() {
    std::string token = nextToken();
    bool more = !token.empty();
    saveToken(std::move(token));
    return more;
}

void TokenScanner::verifyToken(std::string expected) {
    std::string token = nextToken();
    if (token != expected) error("Found \"" + token + "\" when expecting \"" + expected + "\"");
}

TokenType TokenScanner::getTokenType(std::string token) const {
    if (token.empty()) return TT_END;
    char first = token[0];
    if (isSpace(static_cast<unsigned char>(first))) return TT_SPACE;
    if (first == '"' || (first == '\'' && token.size() > 1)) return TT_STRING;
    if (isDigit(first)) return TT_NUMBER;
    if (isWordCharacter(first)) return TT_WORD;
    return TT_OPERATOR;
}

std::string TokenScanner::getStringValue(std::string token) const {
    std::size_t begin = 0;
    std::size_t end = token.size();
    char past = '\0';
    if (token.size() >= 2 && (token[0] == '"' || token[0] == '\'')) {
        begin = 1;
        end = token.size() - 1;
        past = token[end];
    }
    std::string value;
    value.reserve(end - begin);
    std::size_t i = begin;
    while (i < end) {
        char ch = token[i++];
        if (ch != '\\') {
            value.push_back(ch);
            continue;
        }
        char e = i < end ? token[i] : past;
        if (isDigit(e) || e == 'x') {
            int base = e == 'x' ? 16 : 8;
            std::size_t j = e == 'x' ? i + 1 : i;
            unsigned code = 0;
            for (; j < end; j++) {
                int digit = digitValue(token[j]);
                if (digit < 0 || digit >= base) break;
                code = code * unsigned(base) + unsigned(digit);
            }
            value.push_back(static_cast<char>(code & 0xff));
            i = j;
        } else {
            value.push_back(simpleEscape(e));
            i++;
        }
    }
    return value;
}

int TokenScanner::getPosition() const {
    int saved = pushedTokens.size();
    if (saved >= 2) error("Internal error: getPosition after two saves");
    int position = int(input->tellg());
    if (saved == 0) return position;
    return position - int(pushedTokens.peek().length());
}

// Reads a whole token straight from the stream's get area when it lies there in
// full and needs none of the slower steps; false, with nothing read, otherwise.
TARVO_HOT_PATH bool TokenScanner::scanBufferedToken(std::string& token) {
    if (pushedChars.size() == 1) {
        int held = pushedChars.peek();
        if (held >= 0 && held < 256 && singleCharTable[held]) {
            pushedChars.pop();
            token.push_back(static_cast<char>(held));
            return true;
        }
    }
    std::streambuf* buf = directBuffer(input);
    if (buf == nullptr) return false;
    const char* start = BufferAccess::next(buf);
    const char* stop = BufferAccess::end(buf);
    if (stop - start > kMaxChunk) return false;
    const char* p = start;
    const char* begin = nullptr;
    int first;
    if (pushedChars.isEmpty()) {
        if (whitespaceIgnored) p = TableRun{kSpaces.has}.end(p, stop);
        if (p == stop) return false;
        begin = p;
        first = static_cast<unsigned char>(*p++);
        if (singleCharTable[first]) {
            token.push_back(static_cast<char>(first));
            BufferAccess::advance(buf, p - start);
            return true;
        }
    } else {
        if (pushedChars.size() != 1) return false;
        first = pushedChars.peek();
        if (first < 0) return false;
        if (whitespaceIgnored && isSpace(first)) {
            p = TableRun{kSpaces.has}.end(p, stop);
            if (p == stop) return false;
            begin = p;
            first = static_cast<unsigned char>(*p++);
        }
    }
    const char* rest = p;
    int terminator = -1;
    if ((first == '"' || first == '\'') && stringsScanned) {
        QuotedRun body{static_cast<char>(first)};
        while (true) {
            p = body.end(p, stop);
            if (p == stop) return false;
            if (*p == static_cast<char>(first)) break;
            if (stop - p < 2) return false;
            p += 2;
        }
        ++p;
        buildToken(token, begin, first, rest, p);
    } else {
        bool endsAtTerminator = false;
        // A comment may start wherever a token does, even with '/' a word character.
        if (first == '/' && commentsIgnored) return false;
        if (isDigit(first) && numbersScanned) {
            p = TableRun{kDigits.has}.end(p, stop);
            if (p == stop || *p == '.' || *p == 'e' || *p == 'E') return false;
            endsAtTerminator = true;
        } else if (wordCharTable[first]) {
            p = TableRun{wordCharTable}.end(p, stop);
            if (p == stop) return false;
            endsAtTerminator = true;
        } else if (operatorStartTable[first]) {
            return false;
        }
        buildToken(token, begin, first, rest, p);
        if (endsAtTerminator) terminator = static_cast<unsigned char>(*p++);
    }
    if (!pushedChars.isEmpty()) pushedChars.pop();
    BufferAccess::advance(buf, p - start);
    if (terminator >= 0) saveChar(terminator);
    return true;
}

int TokenScanner::getChar() {
    if (!pushedChars.isEmpty()) return pushedChars.pop();
    return readStreamChar();
}

void TokenScanner::saveChar(int ch) { pushedChars.push(ch); }

// Skips space characters and returns the first other one, or -1 at end of input.
int TokenScanner::skipSpaces() { return readRun(nullptr, TableRun{kSpaces.has}); }

// The first character of the next token, after any skipped spaces and comments.
int TokenScanner::readTokenStart() {
    while (true) {
        int ch = whitespaceIgnored ? skipSpaces() : getChar();
        if (ch != '/' || !commentsIgnored) return ch;
        int second = getChar();
        if (second != '/' && second != '*') {
            saveChar(second);
            return ch;
        }
        skipComment(second);
    }
}

void TokenScanner::skipComment(int kind) {
    if (kind == '/') {
        readRun(nullptr, TableRun{kLineBody.has});
        return;
    }
    int previous = -1;
    while (true) {
        int ch = getChar();
        if (ch < 0 || (ch == '/' && previous == '*')) return;
        previous = ch;
    }
}

std::string TokenScanner::scanWord(int first) {
    std::string token(1, static_cast<char>(first));
    int ch = readRun(&token, TableRun{wordCharTable});
    if (ch >= 0) saveChar(ch);
    return token;
}

std::string TokenScanner::scanNumber(int first) {
    if (!isDigit(first)) error("Internal error: illegal call to scanNumber");
    std::string token(1, static_cast<char>(first));
    int ch = readRun(&token, TableRun{kDigits.has});
    if (ch == '.') {
        token.push_back('.');
        ch = readRun(&token, TableRun{kDigits.has});
    }
    if (ch == 'e' || ch == 'E') {
        token.push_back(static_cast<char>(ch));
        ch = getChar();
        if (ch == '+' || ch == '-') {
            int sign = ch;
            ch = getChar();
            if (!isDigit(ch)) {
                // The number ends at its exponent letter; sign and character are read again.
                saveChar(ch);
                saveChar(sign);
                return token;
            }
            token.push_back(static_cast<char>(sign));
        }
        if (isDigit(ch)) {
            token.push_back(static_cast<char>(ch));
            ch = readRun(&token, TableRun{kDigits.has});
        }
    }
    saveChar(ch);
    return token;
}

std::string TokenScanner::scanString(int quote) {
    std::string token(1, static_cast<char>(quote));
    QuotedRun body{static_cast<char>(quote)};
    while (true) {
        int ch = readRun(&token, body);
        if (ch < 0) error("TokenScanner found unterminated string");
        if (ch == quote) break;
        token.push_back('\\');
        ch = getChar();
        if (ch < 0) error("TokenScanner found unterminated string");
        token.push_back(static_cast<char>(ch));
    }
    token.push_back(static_cast<char>(quote));
    return token;
}

std::string TokenScanner::scanOperator(int first) {
    std::string op(1, static_cast<char>(first));
    if (!operatorStartTable[first]) return op;
    while (operators.containsPrefix(op)) {
        int next = getChar();
        if (next < 0) break;
        op.push_back(static_cast<char>(next));
    }
    while (op.size() >= 2 && !operators.contains(op)) {
        saveChar(static_cast<unsigned char>(op.back()));
        op.pop_back();
    }
    return op;
}

int TokenScanner::readStreamChar() {
    if (std::streambuf* buf = directBuffer(input)) {
        char* next = BufferAccess::next(buf);
        if (next != BufferAccess::end(buf)) {
            BufferAccess::advance(buf, 1);
            return static_cast<unsigned char>(*next);
        }
    }
    return input->get();
}

// Appends to token (unless null) the characters of the run and returns the first
// one that is not in it, read and not handed back, or -1 at end of input.
template <typename Run>
int TokenScanner::readRun(std::string* token, Run run) {
    while (!pushedChars.isEmpty()) {
        int ch = pushedChars.pop();
        if (ch < 0 || ch > 255 || !run.has(ch)) return ch;
        if (token != nullptr) token->push_back(static_cast<char>(ch));
    }
    while (true) {
        std::streambuf* buf = directBuffer(input);
        const char* start = buf != nullptr ? BufferAccess::next(buf) : nullptr;
        const char* stop = buf != nullptr ? BufferAccess::end(buf) : nullptr;
        if (start == stop) {
            int ch = input->get();
            if (ch < 0 || !run.has(ch)) return ch;
            if (token != nullptr) token->push_back(static_cast<char>(ch));
            continue;
        }
        if (stop - start > kMaxChunk) stop = start + kMaxChunk;
        const char* p = run.end(start, stop);
        if (token != nullptr) token->append(start, std::size_t(p - start));
        if (p != stop) {
            BufferAccess::advance(buf, p - start + 1);
            return static_cast<unsigned char>(*p);
        }
        BufferAccess::advance(buf, p - start);
    }
}
