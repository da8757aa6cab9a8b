#include "errorexpect.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "error.h"
#include "freshprocess.h"
#include "sdlsoundfixture.h"
#include "sound.h"
#include "soundfiles.h"

namespace {

// Audio is set up once per process: the test runs these in a fresh copy of the program.
void checkSetUpFailsWithoutDriverThenHappensOnceWhenItWorks(SdlSoundTest& test) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    writeTone(test.folder.sound("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.05);

    setSoundOn(false);
    playNamedSound("tone.wav");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(fs::exists(test.deviceOutput()));
    setSoundOn(true);

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(test.errorFrom("tone.wav"), "Cannot play sound tone.wav: no audio device is available");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    setenv("SDL_AUDIODRIVER", "disk", 1);
    playNamedSound("tone.wav");
    playNamedSound("tone.wav");
    EXPECT_TRUE(fs::exists(test.deviceOutput()));
    // Set up exactly once: a single quit releases it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(SdlSoundTest, SetUpFailsWithoutDriverThenHappensOnceWhenItWorks) {
    expectInFreshProcess([this] { checkSetUpFailsWithoutDriverThenHappensOnceWhenItWorks(*this); },
                         [this] { folder.remove(); });
}

struct PlayCase {
    const char* name;
    int format;
    int sampleRate;
    int channels;
};

TEST_F(SdlSoundTest, DeviceReceivesExactlyTheDecodedSamples) {
    const PlayCase cases[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1},
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2},
        {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 11025, 1},
        {"sub/tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 32000, 1},
        {"six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 6},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeTone(folder.sound(c.name), c.format, c.sampleRate, c.channels, 0.2);
        int channels = 0;
        std::vector<float> decoded = decodeFile(folder.sound(c.name), &channels);
        playNamedSound(c.name);
        expectDeviceHeard(decoded, channels);
    }
}

TEST_F(SdlSoundTest, BadNamesAndFilesReportTheirMessagesAndLeaveNothingOpen) {
    writeText(folder.sound("notes.txt"), "These are not the sounds you are looking for.\n");
    writeTone(folder.sound("wide.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 16, 0.05);
    fs::create_directories(folder.root() / "Sounds" / "sub");
    writeTone(folder.root() / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.05);
    const std::string notFound = ".  Make sure that it exists and is in the Sounds folder.";
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"missing.wav", "Cannot find sound named missing.wav" + notFound},
        {"sub/missing.wav", "Cannot find sound named sub/missing.wav" + notFound},
        {"nosuchdir/tone.wav", "Cannot find sound named nosuchdir/tone.wav" + notFound},
        {"notes.txt", "Not a sound file: notes.txt. error: " + std::to_string(SF_ERR_UNRECOGNISED_FORMAT)},
        {"wide.wav", "Not a wave file: wide.wav"},
    };
    playNamedSound("../tone.wav");  // names are used verbatim below Sounds
    errorFrom("missing.wav");       // the first failure opens the call-chain tracer's descriptors, once
    const int descriptorsBefore = openDescriptorCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(deviceOutput());
        EXPECT_EQ(errorFrom(c.name), c.message);
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
        EXPECT_FALSE(fs::exists(deviceOutput()));
    }
}

TEST_F(SdlSoundTest, SwitchedOffPlaysNothingAndReportsNothing) {
    writeTone(folder.sound("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.05);
    setSoundOn(false);
    playNamedSound("tone.wav");
    playNamedSound("missing.wav");
    EXPECT_FALSE(fs::exists(deviceOutput()));
    setSoundOn(true);
    playNamedSound("tone.wav");
    EXPECT_TRUE(fs::exists(deviceOutput()));
}

// Without a sound card ALSA would explain at length on standard error; the
// program gets one message through error instead. Run in a fresh process so
// that SDL picks its driver anew.
TEST_F(SdlSoundTest, NoDeviceGivesOneMessageAndNoAlsaNoise) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeTone(folder.sound("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.05);
    auto playWithAlsa = [this] {
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        const std::string message = errorFrom("tone.wav");
        if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
        folder.remove();  // the copy that runs this made its own
        std::exit(0);
    };
    // Where a card exists the sound simply plays.
    EXPECT_EXIT(playWithAlsa(), ::testing::ExitedWithCode(0),
                "^(Cannot play sound tone\\.wav: no audio device is available\n)?$");
}

// A program that has played a sound can still be stopped: SDL must not take SIGTERM.
TEST_F(SdlSoundTest, TerminationSignalStillEndsTheProgramAfterASound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeTone(folder.sound("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.05);
    auto playThenTerminate = [this] {
        playNamedSound("tone.wav");
        folder.remove();  // the copy that runs this made its own
        std::raise(SIGTERM);
        std::exit(0);
    };
    EXPECT_EXIT(playThenTerminate(), ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
