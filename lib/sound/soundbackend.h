#ifndef TARVO_SOUND_SOUNDBACKEND_H
#define TARVO_SOUND_SOUNDBACKEND_H

#include <memory>
#include <string>

/// The answer of startSoundSystem and SoundStream::prepare when there is no audio device to play on.
constexpr int kNoAudioDevice = -32768;

/// Whether this system has an audio output facility at all.
bool soundSystemPresent();

/// Sets up audio output; returns 0, kNoAudioDevice, or the facility's error number.
int startSoundSystem();

/// A sound file opened for decoding and, once prepared, the audio device it plays on.
class SoundStream {
public:
    SoundStream();
    /// Closes whatever is still open.
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    /// Opens the file at path for decoding; returns 0 or the decoder's error number.
    int open(const std::string& path);
    /// Opens an audio device for the file's format; returns 0, kNoAudioDevice, or -1 when
    /// the file cannot be played.
    int prepare();
    /// Plays the whole file and returns once the device has played its last sample.
    void playToEnd();
    /// Closes the device and the file.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

#endif
