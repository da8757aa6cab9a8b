#ifndef TARVO_RUNTIME_PLACENAMES_H
#define TARVO_RUNTIME_PLACENAMES_H

// Names the places of a call chain from the program's debug information and
// says them in the program's terms. Loads symbols, so it runs only once a
// failure has happened, in a process of its own (failureplaces.h).

#include "callchain.h"

#include <string>
#include <vector>

/// One line of the places shown under a failure's message.
struct ShownPlace {
    enum class Kind {
        Place,
        InsideLibrary,
        More
    };
    Kind kind = Kind::Place;
    std::string function;     // "total(Vector<int>&)"
    std::string file;         // as shown: the file name alone when it is in the current or the program's folder
    std::string path;         // as the compiler saw it
    int line = 0;             // 0 when not known
    unsigned long count = 1;  // a place: how many times in a row it repeats; More: how many places follow
};

/// The places of chain, innermost first, as they are shown.
std::vector<ShownPlace> namePlaces(const CallChain& chain);

/// The lines shown under the message, each ending in a newline; "" when no place is known.
std::string placesText(const std::vector<ShownPlace>& places);

/// "function<TAB>file<TAB>line" for each place, for a run's record.
std::vector<std::string> placeRecords(const std::vector<ShownPlace>& places);

#endif
