// A small game for the desktop tests: a 300 by 200 window filled with light
// yellow, a green marker square at its top-left corner; every event goes to
// INPUT_LOG with whether its key is held. A click prints a line on the
// console; 'q' ends Main with status 7, 'c' crashes. With DESKTOP_DRAWING set
// it also draws a line, an oval and text, and every click saves the
// window's picture under the name of INPUT_LOG with ".png" added.
#include "gwindow.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int Main() {
    const char* path = std::getenv("INPUT_LOG");
    std::ofstream log(path != nullptr ? path : "input.log");
    GWindow gw(300, 200);
    gw.setWindowTitle("Desktop Game");
    gw.setColor("#FFFFC0");
    gw.fillRect(0, 0, 299, 199);
    gw.setColor("#12AB34");
    gw.fillRect(0, 0, 9, 9);
    const bool drawing = std::getenv("DESKTOP_DRAWING") != nullptr;
    if (drawing) {
        gw.setColor("BLACK");
        gw.drawLine(20, 30, 280, 90);
        gw.drawOval(40, 100, 120, 80);
        gw.setFont("SansSerif-18");
        gw.drawString("Sharp at 2x", 170, 150);
    }
    gw.repaint();
    const std::string saved = std::string(path != nullptr ? path : "input.log") + ".png";
    log << "ready" << std::endl;
    while (true) {
        GEvent e;
        waitForEvent(e);
        log << e.toString();
        if (e.getEventClass() == KEY_EVENT) {
            const GKeyEvent key(e);
            log << " key " << key.getKey() << " down " << isKeyDown(key.getKey());
        }
        log << std::endl;
        if (e.getEventClass() == MOUSE_EVENT && GMouseEvent(e).getEventType() == MOUSE_CLICKED) {
            std::cout << "clicked at " << GMouseEvent(e).getX() << std::endl;
            if (drawing) saveGraphicsImage(saved);
        }
        if (e.getEventClass() != KEY_EVENT || GKeyEvent(e).getEventType() != KEY_TYPED) continue;
        if (GKeyEvent(e).getKey() == 'q') return 7;
        if (GKeyEvent(e).getKey() == 'c') std::raise(SIGSEGV);
    }
}
