// Logs every window event with the clock's time until Escape, then draws
// a mark for each click and saves the picture.
#include "error.h"
#include "gwindow.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>

namespace headless {
double clockNow();
}

int Main() {
    GWindow gw(200, 100);
    gw.setColor("BLUE");
    startIntervalTimer(40, 2);
    while (true) {
        GEvent e;
        waitForEvent(e);
        std::cout << std::fixed << std::setprecision(0) << headless::clockNow() << " " << e.toString() << std::endl;
        if (e.getEventClass() == MOUSE_EVENT && GMouseEvent(e).getEventType() == MOUSE_CLICKED) {
            GMouseEvent click(e);
            gw.fillRect(click.getX() - 5, click.getY() - 5, 10, 10);
        }
        if (e.getEventClass() == KEY_EVENT && GKeyEvent(e).getKey() == 256) break;
    }
    try {
        saveGraphicsImage("shot.gif");
    } catch (ErrorException& ex) {
        std::cout << ex.getMessage() << std::endl;
    }
    const char* shot = std::getenv("EVENTS_SHOT");
    saveGraphicsImage(shot ? shot : "events-shot.png");
    std::cout << "saved" << std::endl;
    return 0;
}
