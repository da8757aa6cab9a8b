/*
 * Remembers the console's point size and pixel size and passes on all three at each change, so
 * setting one keeps the others.
 */
#include "console.h"

#include "private/consolebridge.h"
#include "private/consoleprops.h"

#include <cstdio>

int pointSize = 18;
int pixelWidth = 600;
int pixelHeight = 300;

void setConsoleFont(const std::string& font) {
    int size;
    // "Monospace-14" gives 14; without a match the old size stays.
    if (std::sscanf(font.c_str(), "%*[^-]-%d", &size) == 1) pointSize = size;
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}

void setConsoleSize(double width, double height) {
    pixelWidth = static_cast<int>(width + 0.5);
    pixelHeight = static_cast<int>(height + 0.5);
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}
