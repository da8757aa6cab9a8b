/*
 * Reads a file's identity and creates, fills and replaces files through the C library's
 * descriptors and one system call, with failure reported as false. version is left untouched when
 * fileVersion fails.
 */
#include "os/osfiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

namespace os {

// Windows has no inode numbers and keeps whole seconds in st_mtime.
bool fileVersion(const std::string& path, FileVersion& version) {
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0 || (info.st_mode & _S_IFDIR) != 0) return false;
    version.device = static_cast<unsigned long long>(info.st_dev);
    version.inode = 0;
    version.size = static_cast<long long>(info.st_size);
    version.modifiedNs = static_cast<long long>(info.st_mtime) * 1000000000LL;
    return true;
}

// Binary mode: bytes are written as they stand.
bool makeNewFile(const std::string& path) {
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    _close(fd);
    return true;
}

// The file must exist, and it is not truncated: bytes beyond those written stay as they were.
bool writeIntoFile(const std::string& path, const std::string& bytes) {
    const int fd = _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    bool done = fd >= 0;
    for (size_t written = 0; done && written < bytes.size();) {
        const size_t left = bytes.size() - written;
        // _write returns an int, so one call is given at most 1 GiB; a string of 3 GiB takes at
        // least three rounds.
        const int n = _write(fd, bytes.data() + written, left > 1u << 30 ? 1u << 30 : static_cast<unsigned>(left));
        done = n > 0;
        if (done) written += static_cast<size_t>(n);
    }
    if (fd >= 0 && _close(fd) != 0) done = false;
    return done;
}

bool replaceFile(const std::string& from, const std::string& to) {
    // Without this flag the move fails when the target exists.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace os
