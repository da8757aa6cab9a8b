// Whether the console run can have a window, decided from the platform, the
// environment and what answers there.
#include "WindowSystemChoice-qt.h"

DesktopPlatform buildPlatform() {
#if defined(_WIN32)
    return DesktopPlatform::Windows;
#elif defined(__APPLE__)
    return DesktopPlatform::MacOS;
#else
    return DesktopPlatform::Linux;
#endif
}

WindowSystemChoice chooseWindowSystem(DesktopPlatform platform, const WindowSystemFacts& facts) {
    if (facts.environmentHas("NOCONSOLE")) return {false, nullptr};
    if (facts.environmentHas("QT_QPA_PLATFORM")) return {true, nullptr};
    // The desktop there is the system's own, present in every session.
    if (platform != DesktopPlatform::Linux) return {true, nullptr};
    const bool x = facts.xServerAnswers();
    const bool wayland = facts.waylandAnswers();
    if (x && wayland) return {true, nullptr};
    if (x) return {true, "xcb"};
    if (wayland) return {true, "wayland"};
    return {false, nullptr};
}
