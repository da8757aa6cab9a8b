#ifndef TARVO_RUNTIME_THREADSTART_H
#define TARVO_RUNTIME_THREADSTART_H

// Threads the program starts (std::thread and pthread_create alike) each get
// their own stack for the crash handler, so a stack overflow there is reported too.

/// From now on every new thread calls useAlternateSignalStack() before its own work.
void giveNewThreadsSignalStacks();

#endif
