// The console's state and its output limit; the two settings are in consolesettings.cpp.
#include "console.h"

#include "consolebackend.h"
#include "error.h"

#include <algorithm>

int pointSize = 18;
int pixelWidth = 600;
int pixelHeight = 300;

void setConsoleOutputLimit(int maxLines, int maxMegabytes) {
    if (maxLines < 1 || maxMegabytes < 1) {
        error("setConsoleOutputLimit: the console must keep at least 1 line and 1 megabyte");
    }
    mmSetConsoleOutputLimit(maxLines, std::min(maxMegabytes, kMaxConsoleMegabytes));
}
