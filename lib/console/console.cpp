#include "console.h"

#include "consolebackend.h"
#include "error.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

int pointSize = 18;
int pixelWidth = 600;
int pixelHeight = 300;

void setConsoleFont(const std::string& font) {
    int size;
    if (std::sscanf(font.c_str(), "%*[^-]-%d", &size) == 1) pointSize = size;
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}

namespace {

// Adds 0.5 and truncates toward zero; sizes beyond int's range are clamped to it.
int roundedSize(double size) {
    double shifted = size + 0.5;
    if (std::isnan(shifted)) return 0;
    if (shifted >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (shifted <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(shifted);
}

}  // namespace

void setConsoleOutputLimit(int maxLines, int maxMegabytes) {
    if (maxLines < 1 || maxMegabytes < 1) {
        error("setConsoleOutputLimit: the console must keep at least 1 line and 1 megabyte");
    }
    mmSetConsoleOutputLimit(maxLines, std::min(maxMegabytes, kMaxConsoleMegabytes));
}

std::string aboutVersionText() {
    char text[64];
    std::snprintf(text, sizeof text, "Info: Tarvo library built on %s", __DATE__);
    return text;
}

void setConsoleSize(double width, double height) {
    pixelWidth = roundedSize(width);
    pixelHeight = roundedSize(height);
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}
