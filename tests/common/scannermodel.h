#ifndef TARVO_TESTS_SCANNERMODEL_H
#define TARVO_TESTS_SCANNERMODEL_H

#include <set>
#include <string>
#include <vector>

/// Settings shared by the scanner under test and the model.
struct ScanSettings {
    bool whitespace = false;
    bool comments = false;
    bool numbers = false;
    bool strings = false;
    std::string wordChars;
    std::vector<std::string> operators;
};

class TokenScanner;
/// Sets scanner's options to settings.
void applySettings(TokenScanner& scanner, const ScanSettings& settings);

/// A plain character-at-a-time scanner over a string, written from the rules
/// alone, that the library's scanner is checked against.
class ModelScanner {
public:
    ModelScanner(const std::string& text, const ScanSettings& settings);

    /// The next token; an unterminated string gives "error: " and the message.
    std::string next();
    /// What the stream's tellg would report: characters taken, or -1 once it met the end.
    int position() const { return atEnd ? -1 : int(pos); }

private:
    std::string text;
    size_t pos = 0;
    bool atEnd = false;
    ScanSettings settings;
    std::set<std::string> operators;
    std::vector<int> pushed;

    int get();
    void unget(int ch) { pushed.push_back(ch); }
    bool isWordChar(int ch) const;
    bool isOperatorPrefix(const std::string& op) const;
    std::string word(int first);
    std::string number(int first);
    std::string quoted(int quote);
    std::string op(int first);
};

#endif
