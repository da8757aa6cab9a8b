// The window and event examples of the reference pages; the docs build runs
// this program with the steps in runs/reference-graphics.events.
#include <iostream>
#include <string>

#include "gwindow.h"

//! [painter]
void frame(GWindow& gw) {
    gw.setColor("GRAY");
    gw.drawRect(0, 0, gw.getWidth() - 1, gw.getHeight() - 1);
}
//! [painter]

int Main() {
    //! [window]
    GWindow gw(300, 200);
    gw.setWindowTitle("Hello");
    std::cout << gw.getWindowTitle() << " is " << gw.getWidth() << " by " << gw.getHeight() << std::endl;
    GWindow same(false);  // every GWindow after the first shares the one window
    same.close();         // closes this object only: gw draws on
    std::cout << gw.isVisible() << std::endl;  // true
    //! [window]
    gw.setPainter(frame);
    //! [pause]
    for (int x = 0; x < 200; x += 20) {
        gw.fillOval(x, 80, 20, 20);
        pause(50);  // shows the new dot, then waits 50 ms
    }
    //! [pause]
    //! [save]
    saveGraphicsImage("dots.png");
    //! [save]
    //! [click]
    GMouseEvent click;
    waitForClick(click);
    std::cout << "clicked at " << click.getX() << ", " << click.getY() << std::endl;
    //! [click]
    //! [events]
    startIntervalTimer(100);
    int ticks = 0;
    while (ticks < 5) {
        GEvent e;
        waitForEvent(e);
        if (e.getEventClass() == TIMER_EVENT) ticks++;
        if (e.getEventClass() == KEY_EVENT && GKeyEvent(e).getEventType() == KEY_TYPED) {
            std::cout << "typed " << GKeyEvent(e).getChar() << std::endl;
        }
    }
    stopIntervalTimer();
    GEvent queued;
    while (getNextEvent(queued)) {}  // drops what is left, without waiting
    //! [events]
    //! [keys]
    if (isKeyDown(LEFT_ARROW_KEY) || isKeyDown('a')) std::cout << "moving left" << std::endl;
    //! [keys]
    //! [screen]
    std::cout << "screen " << getScreenWidth() << " by " << getScreenHeight() << std::endl;
    exitGraphics();  // closes the window and ends the program
    //! [screen]
}
