// Console settings: the font description's point size, the size rounding,
// and the properties reaching the console window on its own thread.
#include "console.h"
#include "consolebackend.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>

#include "errorexpect.h"
#include "qt/ConsoleTextView-qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <thread>
#include <utility>

// The library's console frame needs a program body to link.
int Main() { return 0; }

namespace {

class ConsoleSettingsTest : public ::testing::Test {
protected:
    // The settings are globals that the tests change, so each test starts again from known values.
    void SetUp() override {
        pointSize = 18;
        pixelWidth = 600;
        pixelHeight = 300;
    }
};

struct FontCase {
    const char* description;
    int pointSize;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << '"' << c.description << '"'; }

// Takes the parameter through WithParamInterface because ConsoleSettingsTest already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class ConsoleFontTest : public ConsoleSettingsTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ConsoleFontTest, TakesThePointSizeRightAfterTheFirstHyphen) {
    setConsoleFont(GetParam().description);
    EXPECT_EQ(pointSize, GetParam().pointSize) << GetParam().description;
    EXPECT_EQ(pixelWidth, 600);
    EXPECT_EQ(pixelHeight, 300);
}

// 18 is the value from SetUp and means that nothing was changed. "Menlo-Bold-12" keeps it because
// no number follows the first hyphen, and "-12" because no name stands before it. Blanks and a
// sign before the number are accepted, so "Menlo--9" gives -9.
INSTANTIATE_TEST_SUITE_P(Descriptions, ConsoleFontTest,
                         ::testing::Values(FontCase{"Monaco-12", 12}, FontCase{"Monaco-12pt bold", 12},
                                           FontCase{"Courier New- 14", 14}, FontCase{"Menlo--9", -9},
                                           FontCase{"Menlo-+20", 20}, FontCase{"Menlo-Bold-12", 18},
                                           FontCase{"-12", 18}, FontCase{"Monaco 12", 18}, FontCase{"", 18},
                                           FontCase{"Monaco-", 18}));

struct SizeCase {
    double width, height;
    int pixelWidth, pixelHeight;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class ConsoleSizeTest : public ConsoleSettingsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ConsoleSizeTest, AddsAHalfAndTruncatesTowardZero) {
    const SizeCase& c = GetParam();
    // 479.5 + 0.5 gives 480, and -1.7 + 0.5 = -1.2 is cut to -1, not rounded down to -2. Values
    // outside the range of int end at its limits, and NaN gives 0.
    setConsoleSize(c.width, c.height);
    EXPECT_EQ(pixelWidth, c.pixelWidth);
    EXPECT_EQ(pixelHeight, c.pixelHeight);
    EXPECT_EQ(pointSize, 18);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsoleSizeTest,
                         ::testing::Values(SizeCase{640.4, 479.5, 640, 480}, SizeCase{-0.7, 300, 0, 300},
                                           SizeCase{-1.7, 0.49, -1, 0}, SizeCase{800, 600, 800, 600},
                                           SizeCase{1e300, -1e300, INT_MAX, INT_MIN},
                                           SizeCase{std::nan(""), 300, 0, 300}));

TEST(ConsoleOutputLimitSettingTest, EnvironmentGivesLinesAndMegabytesOrTheDefaultWithAMessage) {
    const std::pair<int, int> fallback{1000000, 128};
    // An unset or empty variable gives the default silently, while malformed values and values
    // below 1 also give a message. Too many megabytes are no error: 999999 is lowered to 2047
    // without a word.
    const struct {
        const char* value;
        std::pair<int, int> limit;
        bool complains;
    } cases[] = {
        {nullptr, fallback, false}, {"", fallback, false},          {"200000,32", {200000, 32}, false},
        {"1,1", {1, 1}, false},     {"5,999999", {5, 2047}, false}, {"200000", fallback, true},
        {"0,32", fallback, true},   {"10,-1", fallback, true},      {"10,32,1", fallback, true},
        {"ten,32", fallback, true}, {"10, 32x", fallback, true},    {"99999999999999999999,1", fallback, true},
    };
    for (const auto& c : cases) {
        // A null value stands for an unset variable, which is a different case from one set to the
        // empty string.
        if (c.value) {
            setenv("CONSOLE_OUTPUT_LIMIT", c.value, 1);
        } else {
            unsetenv("CONSOLE_OUTPUT_LIMIT");
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(consoleOutputLimitFromEnvironment(), c.limit) << (c.value ? c.value : "unset");
        const std::string complaint = ::testing::internal::GetCapturedStderr();
        // Compares two truth values, so the test also fails when a message appears that the case
        // does not expect.
        EXPECT_EQ(complaint.find("CONSOLE_OUTPUT_LIMIT must be LINES,MEGABYTES") == 0, c.complains) << complaint;
    }
    // Keeps the last case from reaching tests that run later in this process.
    unsetenv("CONSOLE_OUTPUT_LIMIT");
}

TEST(ConsoleOutputLimitSettingTest, LimitsBelowOneAreAnError) {
    for (const auto& [lines, megabytes] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-5, 128}}) {
        EXPECT_EQ(errorMessageOf([=] { setConsoleOutputLimit(lines, megabytes); }),
                  "setConsoleOutputLimit: the console must keep at least 1 line and 1 megabyte");
    }
}

TEST(ConsoleAboutTest, VersionLineCarriesTheCompileDate) {
    const std::string prefix = "Info: Tarvo library built on ";
    const std::string text = aboutVersionText();
    ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    const std::string date = text.substr(prefix.size());
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    ASSERT_EQ(date.size(), 11u) << date;
    // Names start at multiples of 3 in the list: "Feb" is found at 3, while a stray "anF" is found
    // at 1 and refused.
    const size_t month = months.find(date.substr(0, 3));
    EXPECT_TRUE(month != std::string::npos && month % 3 == 0) << date;
    // The compiler's date pads a day below 10 with a blank, as in "Jan  5", so position 4 may be a
    // blank but position 5 must be a digit.
    EXPECT_TRUE(date[4] == ' ' || std::isdigit(static_cast<unsigned char>(date[4]))) << date;
    for (int i : {5, 7, 8, 9, 10}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[i]))) << date;
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[6], ' ');
}

class LiveConsoleTest : public ConsoleSettingsTest {
protected:
    void SetUp() override {
        ConsoleSettingsTest::SetUp();
        gConsoleView = ConsoleTextView::createConsoleInWindow();
        // The window owns the view, so holding the window is enough to destroy both.
        window.reset(gConsoleView->window());
        window->show();
    }
    void TearDown() override {
        // This destroys the view too, so the global pointer is cleared right after and doesn't
        // point to a dead view in the next test.
        window.reset();
        gConsoleView = nullptr;
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(LiveConsoleTest, SettingsOnTheUiThreadApplyAtOnce) {
    setConsoleFont("Monaco-30");
    EXPECT_EQ(gConsoleView->font().pointSize(), 30);
    // Just the font was set, yet the size changes as well: the setting carries the fixture's 600 x
    // 300 along with the new point size.
    EXPECT_EQ(gConsoleView->size(), QSize(600, 300));
}

TEST_F(LiveConsoleTest, OutputLimitFromTheProgramThreadTrimsTheConsole) {
    for (int i = 0; i < 40; i++) gConsoleView->appendString(QStringLiteral("line\n"), gConsoleView->outputStyle());
    std::thread program([] { setConsoleOutputLimit(10, 1); });
    // The thread can finish before the console is trimmed; the change takes effect while the check
    // below runs the event loop.
    program.join();
    QTRY_VERIFY(gConsoleView->lines().lineCount() <= 10);
    EXPECT_EQ(gConsoleView->lines().lineText(0), QStringLiteral("[earlier output trimmed]"));
}

TEST_F(LiveConsoleTest, SettingsFromTheProgramThreadApplyOnTheUiThread) {
    std::thread program([] { setConsoleSize(320.2, 200.6); });
    program.join();
    // The window still has its initial size, because the UI thread has not run its event loop
    // since the request.
    EXPECT_EQ(gConsoleView->size(), QSize(750, 300));
    // 200.6 + 0.5 = 201.1 is cut to 201, and 320.2 + 0.5 = 320.7 to 320.
    QTRY_COMPARE(gConsoleView->size(), QSize(320, 201));
    EXPECT_EQ(gConsoleView->font().pointSize(), 18);
}

}  // namespace
