// A ball that crosses the window in FRAMES steps of pause(20).
#include "gwindow.h"

#include <cstdlib>
#include <iostream>

int Main() {
    const char* setting = std::getenv("ANIMATION_FRAMES");
    const int frames = setting ? std::atoi(setting) : 1000;
    GWindow gw(300, 100);
    for (int i = 0; i < frames; i++) {
        gw.clear();
        gw.setColor("RED");
        gw.fillOval(i * 280.0 / frames, 40, 20, 20);
        pause(20);
    }
    std::cout << frames << " frames" << std::endl;
    return 0;
}
