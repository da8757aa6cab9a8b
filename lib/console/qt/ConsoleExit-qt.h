#ifndef TARVO_CONSOLE_QT_CONSOLEEXIT_QT_H
#define TARVO_CONSOLE_QT_CONSOLEEXIT_QT_H

class QObject;

/// From now on exit() on any other thread asks the calling (UI) thread, through
/// receiver's event queue, to carry it out, so the exit handlers never run while the
/// window is still at work. end carries an exit out on the UI thread and never returns; while
/// decided() answers true (a crash, an ending begun) exit() on other threads waits for the end.
void handExitsToThisThread(QObject* receiver, void (*end)(int status), bool (*decided)());

/// The C library's own exit.
[[noreturn]] void libraryExit(int status);

#endif
