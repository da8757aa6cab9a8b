// A stream buffer synchronised with a C stream, for std::cin and std::cerr on
// the console's own standard streams.
#include "ConsoleStdioBuffer-qt.h"

// Peeks by taking a character and handing it straight back, so the C stream still holds it for the
// next reader.
StdioSyncBuffer::int_type StdioSyncBuffer::underflow() {
    const int c = std::getc(_file);
    if (c == EOF) return traits_type::eof();
    return std::ungetc(c, _file);
}

StdioSyncBuffer::int_type StdioSyncBuffer::uflow() {
    _lastRead = std::getc(_file);
    return _lastRead;
}

// An eof argument asks for the last character read, which _lastRead supplies. It is then
// forgotten, so a second such call without a read between them fails.
StdioSyncBuffer::int_type StdioSyncBuffer::pbackfail(int_type c) {
    int_type back = traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        back = std::ungetc(c, _file);
    } else if (_lastRead != EOF) {
        back = std::ungetc(_lastRead, _file);
    }
    _lastRead = EOF;
    return back;
}

std::streamsize StdioSyncBuffer::xsgetn(char* bytes, std::streamsize count) {
    const size_t got = std::fread(bytes, 1, static_cast<size_t>(count), _file);
    // Remembers the block's last byte so that it can be put back like a single read.
    _lastRead = got > 0 ? traits_type::to_int_type(bytes[got - 1]) : EOF;
    return static_cast<std::streamsize>(got);
}

StdioSyncBuffer::int_type StdioSyncBuffer::overflow(int_type c) {
    // An eof argument carries no character to write and is treated as a flush.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return std::fflush(_file) == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    return std::putc(c, _file);
}

std::streamsize StdioSyncBuffer::xsputn(const char* bytes, std::streamsize count) {
    return static_cast<std::streamsize>(std::fwrite(bytes, 1, static_cast<size_t>(count), _file));
}

int StdioSyncBuffer::sync() { return std::fflush(_file); }
