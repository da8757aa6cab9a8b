#ifndef TARVO_SCANNER_TOKENSCANNER_H
#define TARVO_SCANNER_TOKENSCANNER_H

/// \file
/// TokenScanner, which splits text into words, numbers, strings and operators.

#include "lexicon.h"
#include "stack.h"
#include <istream>
#include <string>

/// The kind of a token, as getTokenType classifies it.
/// \example_of{scanner,TokenScanner}
enum TokenType {
    TT_END = -1,
    TT_SPACE = 0,
    TT_WORD = 1,
    TT_NUMBER = 2,
    TT_STRING = 3,
    TT_OPERATOR = 4
};

/// Splits character input into string tokens; the empty string means end of input.
/// \example_of{scanner,TokenScanner}
class TokenScanner {
public:
    /// A scanner over the empty text.
    /// \example_of{scanner,TokenScanner}
    TokenScanner();
    /// A scanner reading a copy of str.
    /// \example_of{scanner,TokenScanner}
    explicit TokenScanner(std::string str);
    /// A scanner reading the caller's stream, which must outlive the reading.
    /// \example_of{scanner,TokenScanner-save}
    explicit TokenScanner(std::istream& infile);
    ~TokenScanner();
    /// Scanners are not copied: pass them by reference.
    /// \example_of{scanner,TokenScanner}
    TokenScanner(const TokenScanner&) = delete;
    /// Scanners are not assigned: pass them by reference.
    /// \example_of{scanner,TokenScanner}
    TokenScanner& operator=(const TokenScanner&) = delete;

    /// Replaces the input by a copy of str; saved tokens and characters are dropped.
    /// \example_of{scanner,TokenScanner-strings}
    void setInput(std::string str);
    /// Replaces the input by the caller's stream; saved tokens and characters are dropped.
    /// \example_of{scanner,TokenScanner-save}
    void setInput(std::istream& infile);

    /// Skips space characters between tokens from now on.
    /// \example_of{scanner,TokenScanner}
    void ignoreWhitespace();
    /// Skips // and /* */ comments between tokens from now on.
    /// \example_of{scanner,TokenScanner}
    void ignoreComments();
    /// Reads numbers as single tokens from now on.
    /// \example_of{scanner,TokenScanner}
    void scanNumbers();
    /// Reads quoted strings as single tokens from now on.
    /// \example_of{scanner,TokenScanner-strings}
    void scanStrings();
    /// Makes every character of str a word character.
    /// \example_of{scanner,TokenScanner-save}
    void addWordCharacters(std::string str);
    /// Whether ch is a letter, a digit or an added word character.
    /// \example_of{scanner,TokenScanner-save}
    bool isWordCharacter(char ch) const;
    /// Registers op as an operator, read as one token by longest match.
    /// \example_of{scanner,TokenScanner-strings}
    void addOperator(std::string op);

    /// The next token, or the empty string at end of input.
    /// \example_of{scanner,TokenScanner}
    std::string nextToken();
    /// Hands token back; the next nextToken returns it.
    /// \example_of{scanner,TokenScanner-save}
    void saveToken(std::string token);
    /// Whether another token follows; consumes nothing.
    /// \example_of{scanner,TokenScanner}
    bool hasMoreTokens();
    /// Reads the next token and reports an error unless it equals expected.
    /// \example_of{scanner,TokenScanner-save}
    void verifyToken(std::string expected);

    /// The kind of token, judged from its first character.
    /// \example_of{scanner,TokenScanner}
    TokenType getTokenType(std::string token) const;
    /// The value of a string token: quotes removed, escapes worked out.
    /// \example_of{scanner,TokenScanner-strings}
    std::string getStringValue(std::string token) const;
    /// The read position in the input stream, less the length of one saved token.
    /// \example_of{scanner,TokenScanner-save}
    int getPosition() const;

private:
    /// heldChar when no character is handed back.
    /// \example_of{scanner,TokenScanner}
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
