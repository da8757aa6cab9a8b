// The drawing layer before any window was made.
#include "errorexpect.h"
#include "gwindow.h"
#include "gplatform.h"
#include "gwindowpriv.h"

#include <functional>
#include <string>

int Main() { return 0; }

// Every entry must fail with the same message, whichever window number it passes: -1, 0 and 1 all
// occur.
TEST(BeforeWindow, StateTestedOperationsFailUntilTheFirstWindow) {
    const std::function<void()> operations[] = {
        [] { gp.getWindowWidth(1); },
        [] { gp.getWindowHeight(1); },
        [] { gp.clear(1); },
        [] { gp.getColor(1); },
        [] { gp.setColor(1, 0); },
        [] { gp.saveGraphicsState(1); },
        [] { gp.restoreGraphicsState(1); },
        [] { gp.getFont(1); },
        [] { gp.setFont(1, "Serif-12"); },
        [] { gp.getFontAscent(1); },
        [] { gp.getFontDescent(1); },
        [] { gp.getFontHeight(1); },
        [] { gp.getStringWidth(1, "a"); },
        [] { textStringWidth(-1, "a"); },
        [] { getStyle(); },
        [] { setStyle(1); },
        [] { getPointSize(); },
        [] { setPointSize(12); },
        [] { getCurrentX(); },
        [] { getCurrentY(); },
        [] { pause(0); },
        [] { saveGraphicsImage("shot.png"); },
        [] { gp.getWindowWidth(0); },
    };
    int index = 0;
    for (const auto& operation : operations) {
        EXPECT_EQ("initGraphics has not been called", errorMessageOf(operation)) << "operation " << index;
        index++;
    }
}

TEST(BeforeWindow, RepaintTitleDrawingAndQueriesAreHarmless) {
    // These tests hold only while nothing in the process has made a window, so no other test that
    // makes one can run before them here.
    EXPECT_EQ(nullptr, currentWindow);
    repaint();
    gp.repaint(1);
    GWindow(-1).repaint();
    EXPECT_EQ("Graphics Window", gp.getWindowTitle(1));
    // A title set now is stored and read back, although there is no window to show it.
    gp.setWindowTitle(1, "Early");
    EXPECT_EQ("Early", gp.getWindowTitle(1));
    gp.drawLine(1, 0, 0, 10, 10);
    gp.fillRect(1, 0, 0, 10, 10);
    gp.fillPolygon(1, Vector<GPoint>(), 0, 0);
    eraseWindow();
    EXPECT_GT(getScreenResolution(), 0);
    EXPECT_EQ("", errorMessageOf([] { gp.closeGWindow(1); }));
}

TEST(BeforeWindow, EventsCanBePostedAndPolledWithoutAWindow) {
    GEvent untouched;
    EXPECT_FALSE(getNextEvent(untouched));
    EXPECT_FALSE(untouched);
    postEvent(GTimerEvent(TIMER_TICKED));
    postEvent(GMouseEvent(MOUSE_MOVED, nullptr, 1, 2));
    GEvent any;
    ASSERT_TRUE(getNextEvent(any));
    EXPECT_EQ(TIMER_EVENT, any.getEventClass());
    // The untyped poll took the timer event. The key poll then meets only the mouse event, drops
    // it and returns false, so the last poll finds the queue empty.
    GKeyEvent key;
    EXPECT_FALSE(getNextEvent(key));
    EXPECT_FALSE(getNextEvent(any));
}

TEST(BeforeWindow, SpecialKeysTranslate) {
    // The codes that translate share the upper half 0x6B73 and a zero low byte. So 0x6B732400
    // gives 259, while 0x24 alone or 0x6B732401 gives 0, as do 0x00 and 0x7F in the byte that
    // selects the key.
    const struct {
        int code;
        int key;
    } cases[] = {{0x6B732400, 259}, {0x6B737A00, 272}, {0x6B733500, 256}, {0x6B737100, 286},
                 {0x24, 0},         {0x6B732401, 0},   {0x6B730000, 0},   {0x6B737F00, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.key, convertKeyCode(c.code)) << std::hex << c.code;
}
