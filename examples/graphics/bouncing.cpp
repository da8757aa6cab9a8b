// An animation: a ball bounces around the window, moved on every tick of
// a timer. Ctrl+Q in the console window stops it.
#include "gwindow.h"

const double kWidth = 400;
const double kHeight = 300;
const double kSize = 40;

int Main() {
    GWindow gw(kWidth, kHeight);
    gw.setWindowTitle("Bouncing Ball");
    double x = 20, y = 50;
    double dx = 4, dy = 3;
    startIntervalTimer(20);
    while (true) {
        GEvent e;
        waitForEvent(e);
        if (e.getEventClass() != TIMER_EVENT) continue;
        x += dx;
        y += dy;
        if (x < 0 || x + kSize > kWidth) dx = -dx;
        if (y < 0 || y + kSize > kHeight) dy = -dy;
        gw.clear();
        gw.setColor("#336699");
        gw.fillRect(0, kHeight - 10, kWidth, 10);
        gw.setColor("RED");
        gw.fillOval(x, y, kSize, kSize);
    }
}
