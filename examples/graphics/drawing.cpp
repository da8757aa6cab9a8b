// A clickable drawing: every click draws a dot and joins it to the one
// before. A click in the CLEAR box starts afresh; Ctrl+Q in the console
// window stops it.
#include "gwindow.h"

#include <iostream>
#include <string>

const double kBoxWidth = 60;
const double kBoxHeight = 24;
const std::string kColors[] = {"RED", "BLUE", "GREEN", "ORANGE", "MAGENTA"};

void drawClearBox(GWindow& gw) {
    gw.setColor("LIGHT_GRAY");
    gw.fillRect(0, 0, kBoxWidth, kBoxHeight);
    gw.setColor("BLACK");
    gw.drawRect(0, 0, kBoxWidth, kBoxHeight);
    gw.setFont("SansSerif-12");
    gw.drawString("CLEAR", 8, 17);
}

int Main() {
    GWindow gw(400, 300);
    gw.setWindowTitle("Click to Draw");
    drawClearBox(gw);
    std::cout << "Click in the window to draw." << std::endl;
    bool first = true;
    double lastX = 0, lastY = 0;
    int dots = 0;
    while (true) {
        GMouseEvent click;
        waitForClick(click);
        double x = click.getX(), y = click.getY();
        if (x < kBoxWidth && y < kBoxHeight) {
            gw.clear();
            drawClearBox(gw);
            first = true;
            std::cout << "Cleared." << std::endl;
            continue;
        }
        gw.setColor(kColors[dots % 5]);
        if (!first) gw.drawLine(lastX, lastY, x, y);
        gw.fillOval(x - 6, y - 6, 12, 12);
        gw.repaint();
        first = false;
        lastX = x;
        lastY = y;
        dots++;
        std::cout << "Dot " << dots << " at " << x << ", " << y << std::endl;
    }
}
