#pragma once
// Files as the operating system sees them; one implementation a platform (posix/, win32/).

#include <string>

namespace os {

/// What identifies one version of a file: a file changed on disk has another.
struct FileVersion {
    unsigned long long device = 0;
    unsigned long long inode = 0;  // 0 where the platform has no such number
    long long size = 0;
    long long modifiedNs = 0;

    bool operator==(const FileVersion& other) const {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

/// The version of the file at path; false when there is none or it is a folder.
bool fileVersion(const std::string& path, FileVersion& version);

/// Makes path a new empty file, never through a link; false when it cannot (errno is
/// EEXIST when something is there already).
bool makeNewFile(const std::string& path);

/// Writes bytes into the file at path from its start, never through a link; false on any failure.
bool writeIntoFile(const std::string& path, const std::string& bytes);

/// Moves the file from to to, replacing what is there.
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace os
