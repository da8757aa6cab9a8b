// Playing takes as long as the sound, measured on the real clock. Load can
// only lengthen a play, so a play that overran is made again: one within the
// bounds shows that playing does not wait longer than the sound.
#include "sdlsoundfixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <sstream>

namespace {

constexpr int kPlays = 3;

/// Plays name until a play lasts at most most seconds; fails on one shorter
/// than least, or when every play overran.
void expectPlayLasts(const std::string& name, double least, double most) {
    std::ostringstream seen;
    for (int play = 0; play < kPlays; play++) {
        const double seconds = secondsToPlay(name);
        ASSERT_GE(seconds, least) << name << " returned before its end";
        if (seconds <= most) return;
        seen << " " << seconds;
    }
    ADD_FAILURE() << name << " took longer than " << most << " s in each of " << kPlays << " plays:" << seen.str();
}

TEST_F(SdlSoundTest, ReturnsAfterTheSoundHasPlayedToItsEnd) {
    writeTone(folder.sound("second.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0);
    writeTone(folder.sound("short.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.3);
    expectPlayLasts("second.wav", 0.9, 2.0);
    expectPlayLasts("short.wav", 0.25, 1.3);
}

TEST_F(SdlSoundTest, PlaysAnInstalledThemeSound) {
    const fs::path installed = "/usr/share/sounds/freedesktop/stereo/bell.oga";
    if (!fs::exists(installed)) GTEST_SKIP() << installed << " is not installed";
    fs::copy_file(installed, folder.sound("bell.oga"));
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> decoded = decodeFile(installed, &channels, &sampleRate);
    const double length = double(decoded.size()) / channels / sampleRate;
    expectPlayLasts("bell.oga", 0.9 * length, length + 1.0);
    expectDeviceHeard(decoded, channels);
}

}  // namespace
