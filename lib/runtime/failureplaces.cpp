// The places of an escaping exception, and showing them.
#include "failureplaces.h"

#include "headlessrun.h"
#include "throwsite.h"

#include <cstdio>
#include <iostream>

FailurePlaces placesOfException(const std::exception_ptr& exception) {
    const CallChain* chain = throwChainOf(exception);
    // The chain is only borrowed here; a null one gives empty text and no records.
    return chain != nullptr ? describeChain(*chain) : FailurePlaces{};
}

void showPlaces(const FailurePlaces& places) {
    if (!places.text.empty()) {
        // Flushing first puts the places after what the program already printed when both streams
        // share a terminal.
        std::fflush(stdout);
        std::cerr << places.text << std::flush;
    }
    reportPlaces(places);
}

void reportPlaces(const FailurePlaces& places) {
    for (const std::string& record : places.records) headless::report("place " + record);
}
