// The two console settings, alone in this object so that console-stubs.o can replace them at link time.
#include "console.h"

#include "consolebackend.h"

#include <climits>
#include <cmath>
#include <cstdio>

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

void setConsoleFont(const std::string& font) {
    int size;
    if (std::sscanf(font.c_str(), "%*[^-]-%d", &size) == 1) pointSize = size;
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}

void setConsoleSize(double width, double height) {
    pixelWidth = roundedSize(width);
    pixelHeight = roundedSize(height);
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}
