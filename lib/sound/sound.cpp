/*
 * Plays one sound at a time, start to finish, on the calling thread. playNamedSound sets up audio
 * on first use, checks the file, then takes a SoundStream through open, prepare, playToEnd and
 * close in that order.
 */
#include "sound.h"

#include <sys/stat.h>

#include "error.h"
#include "soundbackend.h"
#include "strlib.h"

namespace {

bool soundsOn = true;
bool initialized = false;

// Answers false when there is no audio device; the next call tries again.
bool initializeSoundSystem() {
    // Only a successful start sets initialized, so a missing device is looked for again at the
    // next call.
    if (!soundSystemPresent()) error("You must have QuickTime to play sounds");
    int err = startSoundSystem();
    if (err == kNoAudioDevice) return false;
    if (err != 0) error("Unable to initialize movie toolbox. error: " + integerToString(err));
    initialized = true;
    return true;
}

[[noreturn]] void reportNoDevice(const std::string& name) {
    error("Cannot play sound " + name + ": no audio device is available");
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

void playNamedSound(std::string name) {
    if (!soundsOn) return;
    // A missing device is kept back until the file check, so a misspelt name is reported as such
    // even on a machine without audio.
    const bool haveDevice = initialized || initializeSoundSystem();
    std::string path = "Sounds/" + name;
    if (!fileExists(path)) {
        error("Cannot find sound named " + name + ".  Make sure that it exists and is in the Sounds folder.");
    }
    if (!haveDevice) reportNoDevice(name);
    SoundStream sound;
    int err = sound.open(path);
    if (err != 0) error("Not a sound file: " + name + ". error: " + integerToString(err));
    const int prepared = sound.prepare();
    if (prepared != 0) {
        sound.close();
        if (prepared == kNoAudioDevice) reportNoDevice(name);
        error("Not a wave file: " + name);
    }
    sound.playToEnd();
    sound.close();
}

void setSoundOn(bool on) { soundsOn = on; }
