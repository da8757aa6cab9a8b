/*
 * Supplies scanner tests with the same text through different streams, some of them with
 * deliberately awkward buffers. SourceHolder builds what a Source needs, keeps it alive, hands it
 * to a scanner in attach() and cleans up when destroyed. The two custom buffers offer at most
 * three characters at a time and support only the seek that asks for the current position.
 * readAllTokens() then collects what a scanner makes of the text.
 */
#include "scannersources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <unistd.h>

namespace {

/// Hands out one character per underflow, with no get area at all.
class OneCharBuffer : public std::streambuf {
public:
    explicit OneCharBuffer(std::string source) : text(std::move(source)), pos(0) {}

protected:
    // Looks at the next character without moving pos, because a peek may be repeated.
    int_type underflow() override {
        return pos < text.size() ? traits_type::to_int_type(text[pos]) : traits_type::eof();
    }
    // The inherited uflow() would advance the get pointer, which is null here, so this override
    // moves pos itself.
    int_type uflow() override { return pos < text.size() ? traits_type::to_int_type(text[pos++]) : traits_type::eof(); }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        // tellg() asks for offset 0 from the current position; a real move is answered with -1,
        // the sign of failure.
        if (off != 0 || dir != std::ios_base::cur) return pos_type(off_type(-1));
        return pos_type(off_type(pos));
    }

private:
    std::string text;
    std::size_t pos;
};

/// Exposes the text through a get area of at most three bytes.
class ThreeByteBuffer : public std::streambuf {
public:
    explicit ThreeByteBuffer(std::string source) : text(std::move(source)), windowStart(0) {}

protected:
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // Counts what was read before this window plus what was read inside it: a window starting
        // at 3 with two characters taken gives 5. It must be computed before setg() resets the
        // pointers.
        std::size_t consumed = eback() != nullptr ? windowStart + std::size_t(gptr() - eback()) : 0;
        if (consumed >= text.size()) return traits_type::eof();
        windowStart = consumed;
        std::size_t n = std::min<std::size_t>(3, text.size() - consumed);
        // The get area points into text itself, so text must not change once reading has begun.
        char* base = &text[consumed];
        setg(base, base, base + n);
        return traits_type::to_int_type(*gptr());
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        if (off != 0 || dir != std::ios_base::cur) return pos_type(off_type(-1));
        std::size_t consumed = eback() != nullptr ? windowStart + std::size_t(gptr() - eback()) : 0;
        return pos_type(off_type(consumed));
    }

private:
    std::string text;
    std::size_t windowStart;
};

}  // namespace

struct SourceHolder::Impl {
    Source source;
    std::string text;
    std::string path;
    // Kept here because std::istream does not own the buffer it is given; null when the stream
    // brings its own.
    std::unique_ptr<std::streambuf> buffer;
    std::unique_ptr<std::istream> stream;
    std::ostringstream tiedOutput;
};

std::vector<Source> allSources() {
    return {Source::OwnedString,   Source::StringStream,    Source::FileStream,
            Source::OneCharBuffer, Source::ThreeByteBuffer, Source::TiedStream};
}

std::string sourceName(Source source) {
    switch (source) {
    case Source::OwnedString: return "OwnedString";
    case Source::StringStream: return "StringStream";
    case Source::FileStream: return "FileStream";
    case Source::OneCharBuffer: return "OneCharBuffer";
    case Source::ThreeByteBuffer: return "ThreeByteBuffer";
    case Source::TiedStream: return "TiedStream";
    }
    return "Unknown";
}

SourceHolder::SourceHolder(Source source, const std::string& text) : impl(new Impl) {
    impl->source = source;
    impl->text = text;
    switch (source) {
    case Source::OwnedString: break;
    case Source::StringStream: impl->stream.reset(new std::istringstream(text)); break;
    case Source::FileStream: {
        static int counter = 0;
        // The process id separates test programs running at once, and the counter separates
        // holders within one program.
        impl->path =
            testing::TempDir() + "scanner-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".txt";
        // Binary mode and an explicit length carry NULs and line ends into the file unchanged.
        std::ofstream out(impl->path, std::ios::binary);
        out.write(text.data(), std::streamsize(text.size()));
        // Closing flushes the text to the file before it is opened for reading.
        out.close();
        impl->stream.reset(new std::ifstream(impl->path, std::ios::binary));
        break;
    }
    case Source::OneCharBuffer:
        impl->buffer.reset(new OneCharBuffer(text));
        impl->stream.reset(new std::istream(impl->buffer.get()));
        break;
    case Source::ThreeByteBuffer:
        impl->buffer.reset(new ThreeByteBuffer(text));
        impl->stream.reset(new std::istream(impl->buffer.get()));
        break;
    case Source::TiedStream:
        impl->stream.reset(new std::istringstream(text));
        // Input operations on a tied stream first flush the stream it is tied to.
        impl->stream->tie(&impl->tiedOutput);
        break;
    }
}

SourceHolder::~SourceHolder() {
    // Destroying the stream first closes the file before it is removed, and lets go of buffer and
    // tiedOutput while they still exist.
    impl->stream.reset();
    if (!impl->path.empty()) std::remove(impl->path.c_str());
}

void SourceHolder::attach(TokenScanner& scanner) {
    if (impl->stream) {
        scanner.setInput(*impl->stream);
    } else {
        scanner.setInput(impl->text);
    }
}

std::istream* SourceHolder::stream() const { return impl->stream.get(); }

// Also stops at an empty token put back with saveToken(), even if input remains, and gives no sign
// when limit cuts the list short.
std::vector<std::string> readAllTokens(TokenScanner& scanner, int limit) {
    std::vector<std::string> tokens;
    for (int i = 0; i < limit; i++) {
        std::string token = scanner.nextToken();
        if (token.empty()) break;
        tokens.push_back(token);
    }
    return tokens;
}
