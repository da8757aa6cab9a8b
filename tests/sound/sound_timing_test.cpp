// Playing takes as long as the sound, measured on the real clock.
#include "sdlsoundfixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

TEST_F(SdlSoundTest, ReturnsAfterTheSoundHasPlayedToItsEnd) {
    writeTone(folder.sound("second.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0);
    writeTone(folder.sound("short.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.3);
    double second = secondsToPlay("second.wav");
    EXPECT_GE(second, 0.9);
    EXPECT_LE(second, 2.0);
    double shortOne = secondsToPlay("short.wav");
    EXPECT_GE(shortOne, 0.25);
    EXPECT_LE(shortOne, 1.3);
}

TEST_F(SdlSoundTest, PlaysAnInstalledThemeSound) {
    const fs::path installed = "/usr/share/sounds/freedesktop/stereo/bell.oga";
    if (!fs::exists(installed)) GTEST_SKIP() << installed << " is not installed";
    fs::copy_file(installed, folder.sound("bell.oga"));
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> decoded = decodeFile(installed, &channels, &sampleRate);
    const double length = double(decoded.size()) / channels / sampleRate;
    double seconds = secondsToPlay("bell.oga");
    expectDeviceHeard(decoded, channels);
    EXPECT_GE(seconds, 0.9 * length);
    EXPECT_LE(seconds, length + 1.0);
}

}  // namespace
