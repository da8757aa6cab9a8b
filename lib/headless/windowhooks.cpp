// The graphics window's hooks, as registered.
#include "windowhooks.h"

#include "headlessrun.h"

#include <cstdio>

namespace headless {

namespace {

// Constant-initialized, so registering from another file's initializer is safe.
WindowHooks hooks;

}  // namespace

void registerWindowHooks(const WindowHooks& registered) { hooks = registered; }

const WindowHooks& windowHooks() { return hooks; }

bool saveWindowPicture(const std::string& path) {
    if (hooks.savePicture == nullptr) return false;
    const std::string temporary = newTemporaryBeside(path);
    if (temporary.empty()) return false;
    if (hooks.savePicture(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace headless
