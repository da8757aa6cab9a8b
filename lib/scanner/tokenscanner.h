#ifndef TARVO_SCANNER_TOKENSCANNER_H
#define TARVO_SCANNER_TOKENSCANNER_H

/// \file
/// TokenScanner, which splits text into words, numbers, strings and operators.

#include "lexicon.h"
#include "stack.h"
#include <istream>
#include <string>

/// The kind of a token, as getTokenType classifies it.
enum TokenType {
    TT_END = -1,
    TT_SPACE = 0,
    TT_WORD = 1,
    TT_NUMBER = 2,
    TT_STRING = 3,
    TT_OPERATOR = 4
};

/// Splits character input into string tokens; the empty string means end of input.
class TokenScanner {
public:
    /// A scanner over the empty text.
    TokenScanner();
    /// A scanner reading a copy of str.
    explicit TokenScanner(std::string str);
    /// A scanner reading the caller's stream, which must outlive the reading.
    explicit TokenScanner(std::istream& infile);
    ~TokenScanner();
    TokenScanner(const TokenScanner&) = delete;
    TokenScanner& operator=(const TokenScanner&) = delete;

    /// Replaces the input by a copy of str; saved tokens and characters are dropped.
    void setInput(std::string str);
    /// Replaces the input by the caller's stream; saved tokens and characters are dropped.
    void setInput(std::istream& infile);

    /// Skips space characters between tokens from now on.
    void ignoreWhitespace();
    /// Skips // and /* */ comments between tokens from now on.
    void ignoreComments();
    /// Reads numbers as single tokens from now on.
    void scanNumbers();
    /// Reads quoted strings as single tokens from now on.
    void scanStrings();
    /// Makes every character of str a word character.
    void addWordCharacters(std::string str);
    /// Whether ch is a letter, a digit or an added word character.
    bool isWordCharacter(char ch) const;
    /// Registers op as an operator, read as one token by longest match.
    void addOperator(std::string op);

    /// The next token, or the empty string at end of input.
    std::string nextToken();
    /// Hands token back; the next nextToken returns it.
    void saveToken(std::string token);
    /// Whether another token follows; consumes nothing.
    bool hasMoreTokens();
    /// Reads the next token and reports an error unless it equals expected.
    void verifyToken(std::string expected);

    /// The kind of token, judged from its first character.
    TokenType getTokenType(std::string token) const;
    /// The value of a string token: quotes removed, escapes worked out.
    std::string getStringValue(std::string token) const;
    /// The read position in the input stream, less the length of one saved token.
    int getPosition() const;

private:
    /// heldChar when no character is handed back.
    static constexpr int kNoChar = -2;

    std::string inputText;
    std::istream* input = nullptr;
    std::ios* inputState = nullptr;  // input's stream state, reached once
    bool ownsInput = false;
    bool whitespaceIgnored = false;
    bool commentsIgnored = false;
    bool numbersScanned = false;
    bool stringsScanned = false;
    std::string extraWordChars;
    int heldChar = kNoChar;  // the last character handed back, read before pushedChars
    Stack<int> pushedChars;  // characters handed back before heldChar
    Stack<std::string> pushedTokens;
    Lexicon operators;
    bool wordCharTable[256];
    bool operatorStartTable[256];
    unsigned char startKind[256];

    void resetCharacterTables();
    void markStartKinds();
    std::streambuf* directBuffer() const;
    std::string takeBuffered(std::streambuf* buf, const char* start, const char* begin, const char* stop, int held);
    std::string takeLongBuffered(std::streambuf* buf, const char* start, const char* begin, const char* stop, int held);
    void consumeBuffered(std::streambuf* buf, const char* start, const char* stop, int held);
    std::string scanToken();
    int takeHeld();
    int getChar();
    void saveChar(int ch);
    int skipSpaces();
    int readTokenStart();
    void skipComment(int kind);
    std::string scanWord(int first);
    std::string scanNumber(int first);
    std::string scanString(int quote);
    std::string scanOperator(int first);
    int readStreamChar();
    template <typename Run>
    int readRun(std::string* token, Run run);
    void releaseInput();
};

#endif
