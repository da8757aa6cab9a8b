/*
 * Finds the running program's path and the user's home folder, with an empty string when neither
 * source gives one.
 */
#include "os/ospaths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace os {

std::string executablePath() {
#if defined(__APPLE__)
    char path[4096];
    uint32_t size = sizeof path;
    if (_NSGetExecutablePath(path, &size) != 0) return std::string();
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
#else
    char path[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return std::string();
    return std::string(path, static_cast<size_t>(length));
#endif
}

std::string homeFolder() {
    const passwd* user = getpwuid(getuid());
    // The user database comes first; HOME counts only when it has no entry or an empty folder.
    if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] != '\0') return user->pw_dir;
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

}  // namespace os
