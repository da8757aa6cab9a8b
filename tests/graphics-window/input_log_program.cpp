// Writes every event of its graphics window, one line each, to the file
// named by INPUT_LOG: the text form, key, button, modifiers, and whether
// the key is down. Ends at the window's close.
#include "gwindow.h"

#include <cstdlib>
#include <fstream>

int Main() {
    const char* path = std::getenv("INPUT_LOG");
    std::ofstream log(path != nullptr ? path : "input.log");
    GWindow gw(300, 200);
    gw.setWindowTitle("Input Log");
    gw.fillRect(0, 0, 10, 10);
    log << "ready" << std::endl;
    while (true) {
        GEvent e;
        waitForEvent(e);
        log << e.toString() << " modifiers " << e.getModifiers();
        if (e.getEventClass() == KEY_EVENT) {
            const GKeyEvent key(e);
            log << " key " << key.getKey() << " down " << isKeyDown(key.getKey());
        }
        if (e.getEventClass() == MOUSE_EVENT) log << " button " << GMouseEvent(e).getButton();
        log << std::endl;
    }
}
