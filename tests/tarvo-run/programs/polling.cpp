// Polls for events without ever waiting until four timer ticks have come.
#include "gwindow.h"

#include <iomanip>
#include <iostream>

namespace headless {
double clockNow();
}

int Main() {
    GWindow gw(100, 100);
    startIntervalTimer(25, 4);
    for (int ticks = 0; ticks < 4;) {
        GEvent e;
        if (getNextEvent(e) && e.getEventClass() == TIMER_EVENT) {
            ticks++;
            std::cout << std::fixed << std::setprecision(0) << headless::clockNow() << " tick" << std::endl;
        }
    }
    return 0;
}
