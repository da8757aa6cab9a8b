/*
 * Fills a blue 60 by 40 rectangle, repaints the window, then prints a line.
 */
#include "gwindow.h"

#include <iostream>

int Main() {
    GWindow gw(200, 100);
    gw.setColor("#0000FF");
    gw.fillRect(20, 20, 60, 40);
    gw.repaint();
    std::cout << "drawn\n";
    return 0;
}
