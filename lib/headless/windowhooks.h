#ifndef TARVO_HEADLESS_WINDOWHOOKS_H
#define TARVO_HEADLESS_WINDOWHOOKS_H

#include <string>

#include "eventscript.h"

/// What a headless run needs of the graphics window. The graphics layer
/// registers the hooks when it loads; without them there is no window.
namespace headless {

/// The graphics window's hooks; each may be null.
struct WindowHooks {
    /// Whether the window has been made.
    bool (*windowExists)() = nullptr;
    /// Delivers a mouse or key step through the window's own input path.
    void (*deliverInput)(const eventscript::Step& step) = nullptr;
    /// Delivers a tick of the interval timer of that generation.
    void (*timerTicked)(int generation) = nullptr;
    /// Saves the picture on the screen (UI thread); false on failure.
    bool (*savePicture)(const std::string& path) = nullptr;
    /// Saves the picture once the updates asked for so far are shown, without waiting.
    void (*savePictureSoon)(const std::string& path) = nullptr;
};

/// Registers the window's hooks (while the library loads, before any thread starts).
void registerWindowHooks(const WindowHooks& hooks);

/// The registered hooks; all null when the program has no graphics window.
const WindowHooks& windowHooks();

/// Saves the picture on the screen (UI thread); false without a window or on failure.
bool saveWindowPicture(const std::string& path);

}  // namespace headless

#endif
