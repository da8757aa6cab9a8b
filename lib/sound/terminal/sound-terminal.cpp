// Sound backend for builds without an audio library: there is nothing to play on.
#include "soundbackend.h"

bool soundSystemPresent() { return false; }

int startSoundSystem() { return -1; }

struct SoundStream::Impl {};

SoundStream::SoundStream() = default;
SoundStream::~SoundStream() = default;
int SoundStream::open(const std::string&) { return -1; }
bool SoundStream::prepare() { return false; }
void SoundStream::playToEnd() {}
void SoundStream::close() {}
