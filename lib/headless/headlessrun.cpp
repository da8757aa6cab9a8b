#include "headlessrun.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace headless {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Settings readSettings() {
    Settings s;
    const std::string fd = variable("TARVO_RUN_REPORT_FD");
    if (fd.empty() || std::getenv("NOCONSOLE") != nullptr) return s;
    char* end = nullptr;
    const long number = std::strtol(fd.c_str(), &end, 10);
    if (*end != '\0' || number < 0 || number > 1 << 20) return s;
    s.active = true;
    s.reportFd = static_cast<int>(number);
    s.inputFile = variable("TARVO_RUN_INPUT");
    s.eventsFile = variable("TARVO_RUN_EVENTS");
    s.recordDir = variable("TARVO_RUN_RECORD");
    s.frames = !variable("TARVO_RUN_FRAMES").empty();
    s.virtualClock = !variable("TARVO_RUN_VIRTUAL_CLOCK").empty();
    return s;
}

}  // namespace

const Settings& settings() {
    static const Settings s = readSettings();
    return s;
}

void report(const std::string& line) {
    const Settings& s = settings();
    if (!s.active) return;
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(s.reportFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string recordPath(const std::string& name) {
    const Settings& s = settings();
    return s.recordDir.empty() ? std::string() : s.recordDir + "/" + name;
}

}  // namespace headless
