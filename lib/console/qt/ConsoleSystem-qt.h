#ifndef TARVO_CONSOLE_QT_CONSOLESYSTEM_QT_H
#define TARVO_CONSOLE_QT_CONSOLESYSTEM_QT_H

// What the console needs from the operating system beyond POSIX; one
// implementation a platform (ConsoleSystem-qt-linux.cpp).

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

using StreamRead = ssize_t (*)(void* cookie, char* buffer, size_t count);
using StreamWrite = ssize_t (*)(void* cookie, const char* buffer, size_t count);
using ExitFunction = void (*)(int status);

/// A stream for reading whose every refill calls read; null when none can be made.
FILE* openReadingStream(StreamRead read);
/// A stream for writing whose every write calls write; null when none can be made.
FILE* openWritingStream(StreamWrite write);

/// Asks for room for bytes in the pipe behind fd, where the system lets a pipe grow.
void enlargePipe(int fd, int bytes);

/// The C library's exit, which the console's own exit stands in front of; null when it cannot be found.
ExitFunction systemExit();

/// From now on the process leaves no core file and cannot be traced or read by others.
void forbidDumping();

#endif
