// The graphics window's hooks, as registered.
#include "windowhooks.h"

namespace headless {

namespace {

// Constant-initialized, so registering from another file's initializer is safe.
WindowHooks hooks;

}  // namespace

void registerWindowHooks(const WindowHooks& registered) { hooks = registered; }

const WindowHooks& windowHooks() { return hooks; }

bool saveWindowPicture(const std::string& path) { return hooks.savePicture != nullptr && hooks.savePicture(path); }

}  // namespace headless
