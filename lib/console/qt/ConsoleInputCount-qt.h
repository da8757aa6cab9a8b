#ifndef TARVO_CONSOLE_QT_CONSOLEINPUTCOUNT_QT_H
#define TARVO_CONSOLE_QT_CONSOLEINPUTCOUNT_QT_H

#include <atomic>

/// Bytes of input the view has taken for the program (UI thread).
extern std::atomic<long long> inputQueued;
/// Bytes of input the program has read (program thread); equal to inputQueued when a read would wait.
extern std::atomic<long long> inputTaken;

#endif
