/*
 * Checks the order of steps and the error messages of playNamedSound against the fake platform,
 * with no audio involved. Each test scripts results in fakeSound, plays a name and compares the
 * recorded calls. Resetting fakeSound clears the script and the record but not the library's own
 * memory of having been set up. Tests therefore either play one sound first or run in a fresh
 * process.
 */
#include "errorexpect.h"
#include <gtest/gtest.h>

#include "error.h"
#include "fakesoundplatform.h"
#include "freshprocess.h"
#include "sound.h"
#include "soundbackend.h"
#include "soundfiles.h"

namespace {

using Calls = std::vector<std::string>;

class SoundLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        _errorsAreCatchable = true;
        setSoundOn(true);
        fakeSound = FakeSoundPlatform();
        // The fake's open never reads the file, so it only has to exist.
        writeText(folder.sound("tone.wav"), "RIFF");
        writeText(folder.sound("sub/tone.wav"), "RIFF");
    }

public:
    std::string errorFrom(const std::string& name) {
        return errorMessageOf([&] { playNamedSound(name); });
    }

    SoundsFolder folder;
};

// Set-up happens once per process: the test runs these in a fresh copy of the program.
void checkSetUpRunsOnFirstUseAndIsRetriedUntilItWorks(SoundLogicTest& test) {
    setSoundOn(false);
    playNamedSound("tone.wav");
    // With sound off even a missing file goes unreported, and the platform is not called at all.
    playNamedSound("missing.wav");
    EXPECT_EQ(fakeSound.calls, Calls{});
    setSoundOn(true);

    fakeSound.present = false;
    EXPECT_EQ(test.errorFrom("tone.wav"), "You must have QuickTime to play sounds");
    // When the system is absent, no start is attempted.
    EXPECT_EQ(fakeSound.calls, Calls{"present"});

    fakeSound = FakeSoundPlatform();
    // An arbitrary failure code must appear unchanged at the end of the message.
    fakeSound.startResult = -108;
    EXPECT_EQ(test.errorFrom("tone.wav"), "Unable to initialize movie toolbox. error: -108");
    EXPECT_EQ(fakeSound.calls, (Calls{"present", "start"}));

    // No device: the file is still looked for first, and set-up is tried again next time.
    fakeSound = FakeSoundPlatform();
    fakeSound.startResult = kNoAudioDevice;
    EXPECT_EQ(test.errorFrom("missing.wav"),
              "Cannot find sound named missing.wav.  Make sure that it exists and is in the Sounds folder.");
    EXPECT_EQ(test.errorFrom("tone.wav"), "Cannot play sound tone.wav: no audio device is available");
    // One "present" and "start" pair for each of the two plays: set-up is attempted before the
    // missing file is reported, and a failure is not remembered.
    EXPECT_EQ(fakeSound.calls, (Calls{"present", "start", "present", "start"}));

    fakeSound = FakeSoundPlatform();
    playNamedSound("tone.wav");
    playNamedSound("tone.wav");
    // Two plays but one successful start: once set-up has worked, the second play goes straight to
    // opening the file.
    EXPECT_EQ(fakeSound.startsThatWorked, 1);
    EXPECT_EQ(fakeSound.calls, (Calls{"present", "start", "open Sounds/tone.wav", "prepare", "play", "close",
                                      "open Sounds/tone.wav", "prepare", "play", "close"}));
}

TEST_F(SoundLogicTest, SetUpRunsOnFirstUseAndIsRetriedUntilItWorks) {
    expectInFreshProcess([this] { checkSetUpRunsOnFirstUseAndIsRetriedUntilItWorks(*this); },
                         [this] { folder.remove(); });
}

TEST_F(SoundLogicTest, EachFailingStepReportsItsMessageAndClosesWhatItOpened) {
    // Gets set-up out of the way, so "present" and "start" do not show up in the calls expected
    // below.
    playNamedSound("tone.wav");
    const std::string notFound = ".  Make sure that it exists and is in the Sounds folder.";
    // The rows follow the steps in order: a missing file reaches no platform call, a failed open
    // is not followed by "close", and a failed prepare is.
    const struct {
        const char* name;
        int openResult;
        int prepareResult;
        std::string message;
        Calls calls;
    } cases[] = {
        {"missing.wav", 0, 0, "Cannot find sound named missing.wav" + notFound, {}},
        {"sub/missing.wav", 0, 0, "Cannot find sound named sub/missing.wav" + notFound, {}},
        {"tone.wav", -43, 0, "Not a sound file: tone.wav. error: -43", {"open Sounds/tone.wav"}},
        {"sub/tone.wav", 2, 0, "Not a sound file: sub/tone.wav. error: 2", {"open Sounds/sub/tone.wav"}},
        {"tone.wav", 0, -1, "Not a wave file: tone.wav", {"open Sounds/tone.wav", "prepare", "close"}},
        {"tone.wav",
         0,
         kNoAudioDevice,
         "Cannot play sound tone.wav: no audio device is available",
         {"open Sounds/tone.wav", "prepare", "close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the previous row's script and calls; without it the records would pile up from
        // row to row.
        fakeSound = FakeSoundPlatform();
        fakeSound.openResult = c.openResult;
        fakeSound.prepareResult = c.prepareResult;
        EXPECT_EQ(errorFrom(c.name), c.message);
        EXPECT_EQ(fakeSound.calls, c.calls);
        EXPECT_EQ(fakeSound.openStreams, 0);
    }
}

TEST_F(SoundLogicTest, NameIsUsedVerbatimBelowTheSoundsFolder) {
    // Placed beside the Sounds folder, not in it, so only a name with ../ can reach it.
    writeText(folder.root() / "outside.wav", "RIFF");
    // As above, set-up is done here so that the loop sees only the calls for each file.
    playNamedSound("tone.wav");
    for (const char* name : {"sub/tone.wav", "../outside.wav", "sub/../tone.wav"}) {
        SCOPED_TRACE(name);
        fakeSound = FakeSoundPlatform();
        playNamedSound(name);
        // The path is the folder plus the name exactly as given: sub/../tone.wav is not shortened
        // to tone.wav.
        EXPECT_EQ(fakeSound.calls, (Calls{std::string("open Sounds/") + name, "prepare", "play", "close"}));
    }
}

}  // namespace
