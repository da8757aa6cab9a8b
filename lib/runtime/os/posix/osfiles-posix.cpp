/*
 * Reads a file's identity and creates, fills and renames files, with failure reported as false.
 * writeIntoFile does not create its target, so the file must exist already, for instance through
 * makeNewFile.
 */
#include "os/osfiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool fileVersion(const std::string& path, FileVersion& version) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
#if defined(__APPLE__)
    const struct timespec& modified = info.st_mtimespec;
#else
    const struct timespec& modified = info.st_mtim;
#endif
    version.device = static_cast<unsigned long long>(info.st_dev);
    version.inode = static_cast<unsigned long long>(info.st_ino);
    version.size = static_cast<long long>(info.st_size);
    // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005.
    version.modifiedNs = static_cast<long long>(modified.tv_sec) * 1000000000LL + modified.tv_nsec;
    return true;
}

bool makeNewFile(const std::string& path) {
    // O_EXCL makes the call fail when the path exists, so true means this call created the file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool writeIntoFile(const std::string& path, const std::string& bytes) {
    // Nothing is truncated: 3 bytes written over a 10-byte file leave its last 7 in place.
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    bool done = fd >= 0;
    for (size_t written = 0; done && written < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        done = n > 0;
        if (done) written += static_cast<size_t>(n);
    }
    if (fd >= 0 && close(fd) != 0) done = false;
    return done;
}

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace os
