// Without a window system (no application object) no window can be made:
// the program ends with the message and status 1, even where errors are caught.
#include "errorexpect.h"
#include "gwindow.h"
#include "gwindowpriv.h"

#include <cstdlib>

int Main() { return 0; }

TEST(NoWindowSystem, MakingAWindowEndsTheProgramWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            _errorsAreCatchable = true;
            try {
                GWindow gw;
            } catch (...) {}
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        std::string("^Error: initGraphics: Can't create window\n") + kPlacesPattern + "$");
    EXPECT_EQ("", errorMessageOf([] {
                  repaint();
                  EXPECT_EQ("initGraphics has not been called", errorMessageOf([] { pause(1); }));
                  startIntervalTimer(10, 1);
                  stopIntervalTimer();
              }));
}
