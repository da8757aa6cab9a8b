#ifndef TARVO_CONSOLE_QT_CONSOLEEXIT_QT_H
#define TARVO_CONSOLE_QT_CONSOLEEXIT_QT_H

class QObject;

/// From now on exit() on any other thread asks the calling (UI) thread, through
/// receiver's event queue, to carry it out, so the exit handlers never run while the
/// window is still at work. prepare runs on the UI thread first.
void handExitsToThisThread(QObject* receiver, void (*prepare)());

#endif
