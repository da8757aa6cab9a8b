// Sound backend for builds without an audio library: there is nothing to play on.
#include "soundbackend.h"

bool soundSystemPresent() { return true; }

int startSoundSystem() { return kNoAudioDevice; }

struct SoundStream::Impl {};

SoundStream::SoundStream() = default;
SoundStream::~SoundStream() = default;
int SoundStream::open(const std::string&) { return -1; }
int SoundStream::prepare() { return kNoAudioDevice; }
void SoundStream::playToEnd() {}
void SoundStream::close() {}
