// 1,000 frames of a ball crossing the window, each shown for pause(20).
#include "gwindow.h"

#include <iostream>

int Main() {
    constexpr int kFrames = 1000;
    GWindow gw(400, 200);
    for (int i = 0; i < kFrames; i++) {
        gw.clear();
        gw.setColor("RED");
        gw.fillOval(i * 380.0 / kFrames, 90, 20, 20);
        pause(20);
    }
    std::cout << kFrames << " frames" << std::endl;
    return 0;
}
