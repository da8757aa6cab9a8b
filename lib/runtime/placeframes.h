#ifndef TARVO_RUNTIME_PLACEFRAMES_H
#define TARVO_RUNTIME_PLACEFRAMES_H

// The frames of a call chain as the debug information names them; one
// implementation a platform (os/linux/ reads DWARF, elsewhere nothing is named).

#include "callchain.h"

#include <string>
#include <vector>

/// One function at one place; inlined calls are frames of their own.
struct Frame {
    std::string function;
    std::string path;
    int line = 0;
    bool library = true;
    unsigned long repeats = 1;
};

/// The frames of chain, innermost first, a place repeated in a row kept once with its count.
std::vector<Frame> nameFrames(const CallChain& chain);

/// path as shown: the file name alone when it is in the current folder or the program's.
std::string shownFile(const std::string& path);

#endif
