// The console's output limit from the environment.
#include "consolebackend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

// Reads the console's line and megabyte limits from CONSOLE_OUTPUT_LIMIT, and returns the built-in
// defaults when the variable is unset, empty or malformed.
std::pair<int, int> consoleOutputLimitFromEnvironment() {
    const std::pair<int, int> fallback{kDefaultConsoleMaxLines, kDefaultConsoleMaxMegabytes};
    const char* value = std::getenv("CONSOLE_OUTPUT_LIMIT");
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    errno = 0;
    const long lines = std::strtol(value, &end, 10);
    const bool comma = *end == ',';
    const long megabytes = comma ? std::strtol(end + 1, &end, 10) : 0;
    // One errno test covers both conversions, since neither resets it to 0. A missing number
    // converts to 0 and so fails the minimum of 1.
    if (!comma || *end != '\0' || errno != 0 || lines < 1 || megabytes < 1 || lines > INT_MAX) {
        std::fprintf(stderr,
                     "CONSOLE_OUTPUT_LIMIT must be LINES,MEGABYTES, both whole numbers of at least 1 (such as "
                     "1000000,128); \"%s\" is ignored\n",
                     value);
        return fallback;
    }
    // Too many megabytes are lowered, not refused: "5000,4096" gives 5000 lines and 2047
    // megabytes.
    return {static_cast<int>(lines), static_cast<int>(std::min<long>(megabytes, kMaxConsoleMegabytes))};
}
