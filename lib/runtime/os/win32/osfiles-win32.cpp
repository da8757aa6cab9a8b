#include "os/osfiles.h"

#include <sys/stat.h>
#include <sys/types.h>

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

}  // namespace os
