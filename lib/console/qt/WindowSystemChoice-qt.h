#ifndef TARVO_CONSOLE_QT_WINDOWSYSTEMCHOICE_QT_H
#define TARVO_CONSOLE_QT_WINDOWSYSTEMCHOICE_QT_H

#include <functional>

enum class DesktopPlatform {
    Linux,
    MacOS,
    Windows
};

/// The platform this library is built for.
DesktopPlatform buildPlatform();

/// What the choice asks of the session; the probes are asked only where needed.
struct WindowSystemFacts {
    std::function<bool(const char* name)> environmentHas;
    std::function<bool()> xServerAnswers;
    std::function<bool()> waylandAnswers;  // a compositor answers and Qt has its plugin
};

/// Whether the console run gets a window and, when not null, what QT_QPA_PLATFORM is to be set to.
struct WindowSystemChoice {
    bool reachable = false;
    const char* qtPlatform = nullptr;
};

/// On Linux a window system is reachable when an X server or a Wayland compositor answers (Qt is pointed at
/// the one that does when only one does); on macOS and Windows it always is. NOCONSOLE says no, an explicit
/// QT_QPA_PLATFORM yes, everywhere.
WindowSystemChoice chooseWindowSystem(DesktopPlatform platform, const WindowSystemFacts& facts);

#endif
