#ifndef TARVO_TESTS_CHUNKBUFFER_H
#define TARVO_TESTS_CHUNKBUFFER_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>

/// Hands text out through get areas whose sizes nextSize picks (each at
/// least 1 byte), so tokens straddle refills, and tells its position. Each
/// get area is its own allocation, so a read past its end is caught by the
/// address checker.
class ChunkBuffer : public std::streambuf {
public:
    ChunkBuffer(std::string source, std::function<std::size_t()> nextSize)
        : text(std::move(source)), sizes(std::move(nextSize)) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        std::size_t consumed = taken();
        if (consumed >= text.size()) return traits_type::eof();
        std::size_t n = std::min(std::max<std::size_t>(sizes(), 1), text.size() - consumed);
        start = consumed;
        chunk.reset(new char[n]);
        std::copy(text.begin() + std::ptrdiff_t(consumed), text.begin() + std::ptrdiff_t(consumed + n), chunk.get());
        setg(chunk.get(), chunk.get(), chunk.get() + n);
        return traits_type::to_int_type(*gptr());
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        if (off != 0 || dir != std::ios_base::cur) return pos_type(off_type(-1));
        return pos_type(off_type(taken()));
    }

private:
    std::string text;
    std::function<std::size_t()> sizes;
    std::unique_ptr<char[]> chunk;
    std::size_t start = 0;

    std::size_t taken() const { return eback() != nullptr ? start + std::size_t(gptr() - eback()) : 0; }
};

#endif
