#ifndef TARVO_TESTS_SCANNERSOURCES_H
#define TARVO_TESTS_SCANNERSOURCES_H

#include "tokenscanner.h"
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/// The ways a scanner can be given its text.
enum class Source {
    OwnedString,
    StringStream,
    FileStream,
    OneCharBuffer,
    ThreeByteBuffer,
    TiedStream
};

/// Every source, for parameterised tests.
std::vector<Source> allSources();
/// A printable name for the source.
std::string sourceName(Source source);
/// Lets test output name the source.
inline void PrintTo(Source source, std::ostream* os) { *os << sourceName(source); }

/// Holds the stream (if any) that a scanner reads text through, for as long as the scanner lives.
class SourceHolder {
public:
    SourceHolder(Source source, const std::string& text);
    ~SourceHolder();
    /// Points scanner at the text through this source.
    void attach(TokenScanner& scanner);
    /// The stream the scanner reads, or null for an owned string.
    std::istream* stream() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// Reads tokens until the empty string (at most limit of them), the empty string excluded.
std::vector<std::string> readAllTokens(TokenScanner& scanner, int limit = 10000);

#endif
