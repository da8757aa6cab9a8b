#include "os/osfiles.h"

#include <sys/stat.h>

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
    version.modifiedNs = static_cast<long long>(modified.tv_sec) * 1000000000LL + modified.tv_nsec;
    return true;
}

}  // namespace os
