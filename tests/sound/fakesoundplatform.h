#ifndef TARVO_TESTS_FAKESOUNDPLATFORM_H
#define TARVO_TESTS_FAKESOUNDPLATFORM_H

#include <string>
#include <vector>

/// Script and record of the stand-in sound platform linked into the logic tests.
struct FakeSoundPlatform {
    bool present = true;
    int startResult = 0;
    int openResult = 0;
    int prepareResult = 0;
    std::vector<std::string> calls;
    int openStreams = 0;
    int startsThatWorked = 0;
};

/// The single fake that the platform functions consult.
extern FakeSoundPlatform fakeSound;

#endif
