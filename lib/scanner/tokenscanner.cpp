#include "tokenscanner.h"

#include "error.h"
#include "textruns.h"
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <utility>

#if defined(__GNUC__)
#define TARVO_INLINE __attribute__((always_inline)) inline
// Also builds in everything it calls.
#define TARVO_FLAT_INLINE __attribute__((always_inline, flatten)) inline
#define TARVO_NOINLINE __attribute__((noinline))
#else
#define TARVO_INLINE inline
#define TARVO_FLAT_INLINE inline
#define TARVO_NOINLINE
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
    const char* end(const char* p, const char* stop) const { return textruns::quotedEnd(p, stop, quote); }
};

/// Reaches the get area of a stream buffer, which sbumpc itself works on.
struct BufferAccess : std::streambuf {
    static char* next(std::streambuf* buf) { return (buf->*&BufferAccess::gptr)(); }
    static char* end(std::streambuf* buf) { return (buf->*&BufferAccess::egptr)(); }
    static void advance(std::streambuf* buf, std::ptrdiff_t n) {
        // gbump takes an int; a get area may be longer.
        while (n > kMaxStep) {
            (buf->*&BufferAccess::gbump)(kMaxStep);
            n -= kMaxStep;
        }
        (buf->*&BufferAccess::gbump)(int(n));
    }
    static constexpr int kMaxStep = 1 << 30;
};

/// How a character read where a token may begin is handled.
enum StartKind : unsigned char {
    kAlone,      // a token by itself
    kSkipped,    // a space passed over
    kQuote,      // opens a string
    kDigit,      // starts a number
    kWordStart,  // starts a word
    kSlowStart,  // a possible comment or operator
};

void markWordCharacters(bool* table, const std::string& extra) {
    for (int ch = 0; ch < 256; ch++) table[ch] = isLetter(ch) || isDigit(ch);
    for (char ch : extra) table[static_cast<unsigned char>(ch)] = true;
}

/// Longest token that every common string type holds without allocating.
constexpr std::ptrdiff_t kShortToken = 15;

/// A token of at most kShortToken characters from a buffer holding at least
/// kShortToken characters from begin: a fixed-size copy, then cut to length.
TARVO_FLAT_INLINE std::string shortToken(const char* begin, std::size_t length) {
    std::string token(begin, std::size_t(kShortToken));
    token.erase(length);
    return token;
}

/// A one-character token, built without a call.
TARVO_INLINE std::string oneChar(int ch) {
    std::string token;
    token.push_back(static_cast<char>(ch));
    return token;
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
    markStartKinds();
}

// Classifies every character as a token start under the current options, in
// the order nextToken tries them.
void TokenScanner::markStartKinds() {
    for (int ch = 0; ch < 256; ch++) {
        StartKind kind = kAlone;
        if (whitespaceIgnored && isSpace(ch)) {
            kind = kSkipped;
        } else if (ch == '/' && commentsIgnored) {
            kind = kSlowStart;
        } else if ((ch == '"' || ch == '\'') && stringsScanned) {
            kind = kQuote;
        } else if (isDigit(ch) && numbersScanned) {
            kind = kDigit;
        } else if (wordCharTable[ch]) {
            kind = kWordStart;
        } else if (operatorStartTable[ch]) {
            kind = kSlowStart;
        }
        startKind[ch] = kind;
    }
}

TokenScanner::~TokenScanner() { releaseInput(); }

void TokenScanner::setInput(std::string str) {
    std::string text = std::move(str);
    std::istream* fresh = new std::istringstream(text);
    releaseInput();
    inputText = std::move(text);
    input = fresh;
    inputState = fresh;
    ownsInput = true;
    heldChar = kNoChar;
    pushedChars.clear();
    pushedTokens.clear();
}

void TokenScanner::setInput(std::istream& infile) {
    releaseInput();
    input = &infile;
    inputState = &infile;
    ownsInput = false;
    heldChar = kNoChar;
    pushedChars.clear();
    pushedTokens.clear();
}

void TokenScanner::releaseInput() {
    if (ownsInput) delete input;
    input = nullptr;
    inputState = nullptr;
    ownsInput = false;
}

void TokenScanner::ignoreWhitespace() {
    whitespaceIgnored = true;
    markStartKinds();
}

void TokenScanner::ignoreComments() {
    commentsIgnored = true;
    markStartKinds();
}

void TokenScanner::scanNumbers() {
    numbersScanned = true;
    markStartKinds();
}

void TokenScanner::scanStrings() {
    stringsScanned = true;
    markStartKinds();
}

void TokenScanner::addWordCharacters(std::string str) {
    extraWordChars += str;
    markWordCharacters(wordCharTable, extraWordChars);
    markStartKinds();
}

bool TokenScanner::isWordCharacter(char ch) const { return wordCharTable[static_cast<unsigned char>(ch)]; }

void TokenScanner::addOperator(std::string op) {
    if (!op.empty()) {
        unsigned char first = static_cast<unsigned char>(op[0]);
        operatorStartTable[first] = true;
        if (isLetter(first)) operatorStartTable[first ^ 0x20] = true;
        markStartKinds();
    }
    operators.add(std::move(op));
}

// Tokens that lie whole in the stream's get area are cut out of it directly;
// anything else (a refill, a comment, an operator, a number with a fraction or
// exponent, a tied or failed stream) goes the character-by-character way.
std::string TokenScanner::nextToken() {
    // The common paths below make no call.
    if (!pushedTokens.isEmpty()) return pushedTokens.pop();
    if (heldChar != kNoChar) {
        int held = heldChar;
        if (held < 0 || !pushedChars.isEmpty()) return scanToken();
        if (startKind[held] == kAlone) {
            heldChar = kNoChar;
            return oneChar(held);
        }
        if (startKind[held] != kSkipped) return scanToken();
        heldChar = kNoChar;
    }
    std::streambuf* buf = directBuffer();
    if (buf == nullptr) return scanToken();
    const char* start = BufferAccess::next(buf);
    const char* stop = BufferAccess::end(buf);
    for (const char* p = start; p != stop; ++p) {
        const char* begin = p;
        int first = static_cast<unsigned char>(*p);
        // Tested in the order of how often they come.
        int kind = startKind[first];
        if (kind == kAlone) {
            BufferAccess::advance(buf, p + 1 - start);
            return oneChar(first);
        }
        if (kind == kQuote) {
            QuotedRun body{static_cast<char>(first)};
            ++p;
            while (true) {
                p = body.end(p, stop);
                if (p == stop) return scanToken();
                if (*p == static_cast<char>(first)) break;
                if (stop - p < 2) return scanToken();
                p += 2;
            }
            return takeBuffered(buf, start, begin, p + 1, kNoChar);
        }
        if (kind == kDigit) {
            p = textruns::digitsEnd(p + 1, stop);
            if (p == stop || *p == '.' || *p == 'e' || *p == 'E') return scanToken();
            return takeBuffered(buf, start, begin, p, static_cast<unsigned char>(*p));
        }
        if (kind == kWordStart) {
            p = TableRun{wordCharTable}.end(p + 1, stop);
            if (p == stop) return scanToken();
            return takeBuffered(buf, start, begin, p, static_cast<unsigned char>(*p));
        }
        if (kind != kSkipped) return scanToken();
    }
    return scanToken();
}

// The token [begin, stop) of the get area, which is then consumed from start
// on, with held (unless kNoChar) the character after it, read and handed back.
// A short token fits in the string itself, so building it cannot fail and
// is left for last; a long one is built before anything is consumed.
TARVO_INLINE std::string TokenScanner::takeBuffered(std::streambuf* buf, const char* start, const char* begin,
                                                    const char* stop, int held) {
    std::ptrdiff_t length = stop - begin;
    if (length > kShortToken) return takeLongBuffered(buf, start, begin, stop, held);
    const char* areaEnd = BufferAccess::end(buf);
    consumeBuffered(buf, start, stop, held);
    if (areaEnd - begin >= kShortToken) return shortToken(begin, std::size_t(length));
    return std::string(begin, stop);
}

TARVO_NOINLINE std::string TokenScanner::takeLongBuffered(std::streambuf* buf, const char* start, const char* begin,
                                                          const char* stop, int held) {
    std::string token(begin, stop);
    consumeBuffered(buf, start, stop, held);
    return token;
}

// Consumes the get area from start to stop, and the character at stop as held.
TARVO_INLINE void TokenScanner::consumeBuffered(std::streambuf* buf, const char* start, const char* stop, int held) {
    if (held != kNoChar) {
        heldChar = held;
        ++stop;
    }
    BufferAccess::advance(buf, stop - start);
}

// The next token read character by character.
std::string TokenScanner::scanToken() {
    int ch = readTokenStart();
    if (ch < 0) return std::string();
    if ((ch == '"' || ch == '\'') && stringsScanned) return scanString(ch);
    if (isDigit(ch) && numbersScanned) return scanNumber(ch);
    if (isWordCharacter(static_cast<char>(ch))) return scanWord(ch);
    return scanOperator(ch);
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

// The stream's buffer when taking characters from its get area does what get()
// would, else null. The caller may change the state or the tie between tokens.
TARVO_INLINE std::streambuf* TokenScanner::directBuffer() const {
    if (inputState->rdstate() != 0 || inputState->tie() != nullptr) return nullptr;
    return inputState->rdbuf();
}

// The last character handed back, which is then forgotten.
int TokenScanner::takeHeld() {
    int ch = heldChar;
    heldChar = pushedChars.isEmpty() ? kNoChar : pushedChars.pop();
    return ch;
}

int TokenScanner::getChar() {
    if (heldChar != kNoChar) return takeHeld();
    return readStreamChar();
}

void TokenScanner::saveChar(int ch) {
    if (heldChar != kNoChar) pushedChars.push(heldChar);
    heldChar = ch;
}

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
    if (std::streambuf* buf = directBuffer()) {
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
    while (heldChar != kNoChar) {
        int ch = takeHeld();
        if (ch < 0 || ch > 255 || !run.has(ch)) return ch;
        if (token != nullptr) token->push_back(static_cast<char>(ch));
    }
    while (true) {
        std::streambuf* buf = directBuffer();
        const char* start = buf != nullptr ? BufferAccess::next(buf) : nullptr;
        const char* stop = buf != nullptr ? BufferAccess::end(buf) : nullptr;
        if (start == stop) {
            int ch = input->get();
            if (ch < 0 || !run.has(ch)) return ch;
            if (token != nullptr) token->push_back(static_cast<char>(ch));
            continue;
        }
        const char* p = run.end(start, stop);
        if (token != nullptr) token->append(start, std::size_t(p - start));
        if (p != stop) {
            BufferAccess::advance(buf, p + 1 - start);
            return static_cast<unsigned char>(*p);
        }
        BufferAccess::advance(buf, p - start);
    }
}
