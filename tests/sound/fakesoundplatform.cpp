/*
 * Implements the platform functions without sound: each records its call in fakeSound and, where
 * it has a result, returns the one scripted there.
 */
#include "fakesoundplatform.h"

#include "soundbackend.h"

// Defining the platform here keeps the library's own backend out of this test program.

FakeSoundPlatform fakeSound;

bool soundSystemPresent() {
    fakeSound.calls.push_back("present");
    return fakeSound.present;
}

int startSoundSystem() {
    fakeSound.calls.push_back("start");
    if (fakeSound.startResult == 0) ++fakeSound.startsThatWorked;
    return fakeSound.startResult;
}

struct SoundStream::Impl {
    bool open = false;
};

SoundStream::SoundStream() : impl(new Impl) {}

SoundStream::~SoundStream() { close(); }

int SoundStream::open(const std::string& path) {
    fakeSound.calls.push_back("open " + path);
    // A scripted failure is recorded but leaves the stream closed, so no "close" follows it.
    if (fakeSound.openResult != 0) return fakeSound.openResult;
    impl->open = true;
    ++fakeSound.openStreams;
    return 0;
}

int SoundStream::prepare() {
    fakeSound.calls.push_back("prepare");
    return fakeSound.prepareResult;
}

void SoundStream::playToEnd() { fakeSound.calls.push_back("play"); }

void SoundStream::close() {
    // Makes a second close silent, so the destructor adds no extra entry after an explicit close.
    if (!impl->open) return;
    fakeSound.calls.push_back("close");
    impl->open = false;
    --fakeSound.openStreams;
}
