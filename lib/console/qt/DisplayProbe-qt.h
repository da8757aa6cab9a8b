#ifndef TARVO_CONSOLE_QT_DISPLAYPROBE_QT_H
#define TARVO_CONSOLE_QT_DISPLAYPROBE_QT_H

/// Whether a window system answers for the console run (chooseWindowSystem).
/// When only one of a Wayland compositor and an X server answers, Qt is told
/// to use that one; an explicit QT_QPA_PLATFORM is left to Qt.
bool chooseReachableWindowSystem();

#endif
