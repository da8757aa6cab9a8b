// Whether the console run gets a window, on each platform, for each session:
// Linux asks the X server and the Wayland compositor, macOS and Windows always
// have their desktop.
#include "qt/WindowSystemChoice-qt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

int Main() { return 0; }

namespace {

// Only whether a variable is set counts here, not its value; the two flags are what the X and
// Wayland probes answer if they are asked.
struct Session {
    std::set<std::string> environment;
    bool xAnswers = false;
    bool waylandAnswers = false;
};

struct Case {
    const char* name;
    DesktopPlatform platform;
    Session session;
    bool reachable;
    const char* qtPlatform;  // null: QT_QPA_PLATFORM left alone
    // One flag covers both probes, so a row can say that some probe ran, but not which one or how
    // often.
    bool probesAsked;
};

constexpr auto Linux = DesktopPlatform::Linux;
constexpr auto MacOS = DesktopPlatform::MacOS;
constexpr auto Windows = DesktopPlatform::Windows;

// A row reads name, platform, {variables set, X answer, Wayland answer}, then the expected
// reachable, qtPlatform and probesAsked. NOCONSOLE wins even where an X server would answer:
// LinuxToldNoConsole expects no window and no probe.
const Case cases[] = {
    {"LinuxWithNothingAnswering", Linux, {{"DISPLAY"}, false, false}, false, nullptr, true},
    {"LinuxWithAnXServer", Linux, {{"DISPLAY"}, true, false}, true, "xcb", true},
    {"LinuxWithAWaylandCompositor", Linux, {{"WAYLAND_DISPLAY"}, false, true}, true, "wayland", true},
    {"LinuxWithBothLeavesTheChoiceToQt", Linux, {{"DISPLAY", "WAYLAND_DISPLAY"}, true, true}, true, nullptr, true},
    {"LinuxWithAnExplicitQtPlatform", Linux, {{"QT_QPA_PLATFORM"}, false, false}, true, nullptr, false},
    {"LinuxToldNoConsole", Linux, {{"NOCONSOLE", "DISPLAY"}, true, false}, false, nullptr, false},
    {"MacOSWithoutDisplay", MacOS, {{}, false, false}, true, nullptr, false},
    {"MacOSWithAStaleDisplay", MacOS, {{"DISPLAY"}, false, false}, true, nullptr, false},
    {"MacOSWithAnExplicitQtPlatform", MacOS, {{"QT_QPA_PLATFORM"}, false, false}, true, nullptr, false},
    {"MacOSToldNoConsole", MacOS, {{"NOCONSOLE"}, false, false}, false, nullptr, false},
    {"WindowsWithoutDisplay", Windows, {{}, false, false}, true, nullptr, false},
    {"WindowsWithAnExplicitQtPlatform", Windows, {{"QT_QPA_PLATFORM"}, false, false}, true, nullptr, false},
    {"WindowsToldNoConsole", Windows, {{"NOCONSOLE"}, false, false}, false, nullptr, false},
};

class WindowSystemChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSystemChoiceTest, AnswersForThePlatformAndSession) {
    const Case& c = GetParam();
    bool asked = false;
    // The answer is captured by value because the parameter is gone once probe returns; asked is
    // captured by reference so that a call made inside chooseWindowSystem shows up in this test.
    const auto probe = [&asked](bool answer) {
        return [&asked, answer] {
            asked = true;
            return answer;
        };
    };
    const WindowSystemFacts facts{[&](const char* name) { return c.session.environment.count(name) > 0; },
                                  probe(c.session.xAnswers), probe(c.session.waylandAnswers)};
    const WindowSystemChoice choice = chooseWindowSystem(c.platform, facts);
    EXPECT_EQ(choice.reachable, c.reachable);
    // EXPECT_STREQ takes two null pointers as equal but not null and "", so a null row passes only
    // when the choice is null too.
    EXPECT_STREQ(choice.qtPlatform, c.qtPlatform);
    // A probe may connect over the network: it is asked only where it decides.
    EXPECT_EQ(asked, c.probesAsked);
}

// GoogleTest builds the test names from the row names, so these must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, WindowSystemChoiceTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// This one holds only in a Linux build; the rows above pass their platform in.
TEST(WindowSystemChoice, BuildPlatformIsLinuxHere) { EXPECT_EQ(buildPlatform(), DesktopPlatform::Linux); }

}  // namespace
