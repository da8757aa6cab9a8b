#ifndef TARVO_CONSOLE_QT_CONSOLESTDIOBUFFER_QT_H
#define TARVO_CONSOLE_QT_CONSOLESTDIOBUFFER_QT_H

#include <cstdio>
#include <streambuf>

/// A stream buffer that keeps nothing of its own: every read and write goes
/// straight through a C stream, so a C++ stream on it and C calls on the same
/// FILE can be mixed in any order.
class StdioSyncBuffer : public std::streambuf {
public:
    explicit StdioSyncBuffer(FILE* file) : _file(file) {}

protected:
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type c) override;
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    FILE* _file;
    // The character the last read took, which putting back eof returns to the stream.
    int _lastRead = EOF;
};

#endif
