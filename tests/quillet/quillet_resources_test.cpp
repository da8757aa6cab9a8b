// The real quillet program where the data file or memory gives out: a data
// file that is there but cannot be read is an error naming it, a deep value
// needs memory in proportion to what it holds, and running out of memory is
// a message rather than an abort.
#include "freshprocess.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kClosing = "\nEverything's been read in and printed out.\n";
const std::string kOutOfMemory = "Out of memory: this JSON value is too large.";
const std::string kArrayCommas = "Oops!  Commas need to separate elements in a JSON array.";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class QuilletResources : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        // Readable by an unprivileged user the child may become.
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override { removeTree(dir); }

    ProgramResult run(bool console, const std::function<void()>& prepare = {}) {
        if (console) {
            return runProgram(QUILLET_PATH, dir,
                              {{"NOCONSOLE", nullptr},
                               {"DISPLAY", nullptr},
                               {"WAYLAND_DISPLAY", nullptr},
                               {"QT_QPA_PLATFORM", nullptr}},
                              120, prepare);
        }
        return runProgram(QUILLET_PATH, dir, {{"NOCONSOLE", ""}}, 120, prepare);
    }

    std::string data() const { return dir + "/quillet-data.txt"; }

    std::string dir;
};

// Becomes the unprivileged user, so that file modes hold even for root.
void becomeNobody() {
    if (geteuid() != 0) return;
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(125);
}

struct UnreadableCase {
    const char* name;
    void (*make)(const std::string& path);
    std::string reason;
};

const UnreadableCase kUnreadable[] = {
    {"a directory", [](const std::string& path) { mkdir(path.c_str(), 0755); }, "Is a directory"},
    {"no read permission",
     [](const std::string& path) {
         writeFile(path, "[1]");
         chmod(path.c_str(), 0);
     },
     "Permission denied"},
};

TEST_F(QuilletResources, UnreadableDataFileIsAnErrorNamingIt) {
    for (const UnreadableCase& c : kUnreadable) {
        c.make(data());
        for (bool console : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (console ? ", console run" : ", NOCONSOLE run"));
            ProgramResult result = run(console, becomeNobody);
            ASSERT_NE(result.status, 125) << "cannot become an unprivileged user";
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(withoutPlaces(result.err), "Error: Cannot read quillet-data.txt: " + c.reason + "\n");
            EXPECT_EQ(result.status, 1);
        }
        removeTree(data());
    }
}

TEST_F(QuilletResources, DanglingLinkReadsAsMissing) {
    ASSERT_EQ(symlink("nowhere", data().c_str()), 0);
    for (bool console : {true, false}) {
        ProgramResult result = run(console);
        EXPECT_EQ(result.out, kClosing);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

// A child's peak resident memory counts the pages it shared with this process
// until it started the program, so memory is measured from a fresh copy of
// this test program, whatever the tests before it made this one hold.
TEST_F(QuilletResources, TenMillionDeepArraysNeedLittleMemory) {
    if (kSanitized) GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer";
    expectInFreshProcess([this] {
        const size_t depth = 10000000;
        std::string arrays = std::string(depth, '[') + std::string(depth, ']');
        writeFile(data(), arrays);
        ProgramResult result = run(false);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out == arrays + "\n" + kClosing) << "output differs from the input";
        EXPECT_LT(result.peakKiB, 1536L * 1024) << "peak resident memory in KiB";
    },
        [this] { removeTree(dir); });
}

// A value that replaces one entry over and over holds only the last one:
// the room of each replaced value is used again.
TEST_F(QuilletResources, ReplacedEntriesReuseTheirRoom) {
    if (kSanitized) GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer";
    expectInFreshProcess([this] {
        std::string text = "{";
        for (int i = 0; i < 1000000; i++) text += "\"k\":[\"a value\",[1,{}]],";
        text += "\"k\":2}";
        writeFile(data(), text);
        ProgramResult result = run(false);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "{\"k\":2}\n" + kClosing);
        EXPECT_LT(result.peakKiB, 48L * 1024) << "peak resident memory in KiB";
    },
        [this] { removeTree(dir); });
}

// Under an address-space limit the reader fails with a message, frees what it
// built and goes on (console run) or ends with status 1.
TEST_F(QuilletResources, RunningOutOfMemoryIsAMessage) {
    if (kSanitized) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    writeFile(data(), std::string(10000000, '[') + " 7");
    auto limitMemory = [] {
        struct rlimit limit = {256L << 20, 256L << 20};
        setrlimit(RLIMIT_AS, &limit);
    };
    ProgramResult terminal = run(false, limitMemory);
    EXPECT_EQ(terminal.out, "");
    EXPECT_EQ(withoutPlaces(terminal.err), "Error: " + kOutOfMemory + "\n");
    EXPECT_EQ(terminal.status, 1);

    // Reading resumes after the last token read: the rest of the brackets
    // fit, and the input ends inside them.
    ProgramResult console = run(true, limitMemory);
    EXPECT_EQ(console.out.rfind(kOutOfMemory + "\n", 0), 0u) << console.out.substr(0, 200);
    EXPECT_EQ(console.out.substr(console.out.size() -
                                 std::min(console.out.size(), kArrayCommas.size() + 1 + kClosing.size())),
              kArrayCommas + "\n" + kClosing);
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(console.status, 0);
}

}  // namespace
