// Linked with the console-stubs object in place of the library's console
// settings: both calls are accepted and change nothing.
#include "console.h"

#include "qt/ConsoleTextView-qt.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <memory>

namespace {

TEST(ConsoleStubsTest, SettingsChangeNothingInTheConsoleWindow) {
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    std::unique_ptr<QWidget> window(gConsoleView->window());
    const int defaultSize = gConsoleView->font().pointSize();
    setConsoleFont("Monaco-30");
    setConsoleSize(200, 100);
    window->show();
    EXPECT_EQ(gConsoleView->font().pointSize(), defaultSize);
    EXPECT_EQ(gConsoleView->size(), QSize(750, 300));
    gConsoleView = nullptr;
}

}  // namespace
