// Without a window system (no application object) no window can be made;
// the program goes on, and what it then does is harmless.
#include "errorexpect.h"
#include "gwindow.h"
#include "gwindowpriv.h"

int Main() { return 0; }

TEST(NoWindowSystem, MakingAWindowFailsCleanlyAndLaterCallsAreHarmless) {
    EXPECT_EQ("initGraphics: Can't create window", errorMessageOf([] { GWindow gw; }));
    EXPECT_EQ("", errorMessageOf([] {
                  repaint();
                  GWindow gw(300, 200);
                  EXPECT_EQ(500, gw.getWidth());
                  EXPECT_EQ("Default-10", gw.getFont());
                  gw.fillRect(0, 0, 10, 10);
                  gw.drawString("text", 5, 5);
                  gw.setWindowTitle("Title");
                  gw.repaint();
                  pause(1);
                  startIntervalTimer(10, 1);
                  stopIntervalTimer();
              }));
}
