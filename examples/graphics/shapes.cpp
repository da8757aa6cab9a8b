// A first graphics program: shapes, text, a click and a timer.
#include "gwindow.h"

#include <iostream>

int Main() {
    GWindow gw(400, 200);
    gw.setWindowTitle("Tarvo Shapes");
    gw.setColor("#0000FF");
    // 49 gives a square 50 pixels wide, as fillRect covers one pixel more each way.
    gw.fillRect(10, 10, 49, 49);
    gw.setColor("#FF0000");
    gw.fillOval(100, 10, 60, 60);
    gw.setColor("BLACK");
    gw.drawRect(180, 10, 49, 49);
    gw.drawPolarLine(205, 35, 25, 45);
    gw.setFont("SansSerif-Bold-16");
    gw.drawString("Click anywhere in the window", 10, 120);
    std::cout << "Waiting for a click" << std::endl;
    GMouseEvent click;
    waitForClick(click);
    std::cout << "Clicked at " << click.getX() << ", " << click.getY() << std::endl;

    gw.setColor("#00FF00");
    gw.fillRect(250, 10, 49, 49);
    startIntervalTimer(50, 3);
    // ticks grows only on timer events, so a key or mouse event in between does not shorten the
    // wait.
    for (int ticks = 0; ticks < 3;) {
        GEvent e;
        waitForEvent(e);
        if (e.getEventClass() == TIMER_EVENT) ticks++;
    }
    gw.setColor("#FF00FF");
    gw.fillRect(320, 10, 49, 49);
    // No wait follows that would show the last square, so it is put on screen here.
    gw.repaint();
    std::cout << "Three ticks later" << std::endl;
    return 0;
}
