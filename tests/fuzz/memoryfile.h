#ifndef TARVO_TESTS_FUZZ_MEMORYFILE_H
#define TARVO_TESTS_FUZZ_MEMORYFILE_H

#include "fuzzinput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

/// A file that lives in memory only, so that no run leaves one behind.
class MemoryFile {
public:
    explicit MemoryFile(const char* label) : fd(memfd_create(label, 0)) {
        if (fd < 0) fuzzFailure("memfd_create failed");
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { close(fd); }

    /// Replaces the contents by [data, data + size).
    void write(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) fuzzFailure("writing the file");
    }
    /// A name that opens the file.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }

private:
    int fd;
};

#endif
