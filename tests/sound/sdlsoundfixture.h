#ifndef TARVO_TESTS_SOUND_SDLSOUNDFIXTURE_H
#define TARVO_TESTS_SOUND_SDLSOUNDFIXTURE_H

#include "errorexpect.h"
#include "sound.h"
#include "soundfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Plays through SDL's disk driver, which writes what reaches the device to a file.
class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        _errorsAreCatchable = true;
        setSoundOn(true);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", deviceOutput().c_str(), 1);
    }
    void TearDown() override { setSoundOn(true); }

public:
    fs::path deviceOutput() const { return folder.root() / "device.raw"; }

    std::string errorFrom(const std::string& name) {
        return errorMessageOf([&] { playNamedSound(name); });
    }

    // Expects the device output to be the decoded file, with only silence around it.
    void expectDeviceHeard(const std::vector<float>& decoded, int channels) {
        std::vector<float> heard = readRawFloats(deviceOutput());
        auto isSound = [](float s) { return s != 0.0f; };
        const long firstHeard = std::find_if(heard.begin(), heard.end(), isSound) - heard.begin();
        const long firstDecoded = std::find_if(decoded.begin(), decoded.end(), isSound) - decoded.begin();
        const long start = firstHeard - firstDecoded;
        ASSERT_GE(start, 0);
        ASSERT_EQ(start % channels, 0);
        ASSERT_GE(heard.size(), start + decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), heard.begin() + start));
        EXPECT_TRUE(std::none_of(heard.begin() + start + decoded.size(), heard.end(), isSound));
    }

    SoundsFolder folder;
};

/// Plays name and returns how long it took, in seconds.
inline double secondsToPlay(const std::string& name) {
    auto start = std::chrono::steady_clock::now();
    playNamedSound(name);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#endif
