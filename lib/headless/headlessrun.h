#ifndef TARVO_HEADLESS_HEADLESSRUN_H
#define TARVO_HEADLESS_HEADLESSRUN_H

#include <string>

/// A run under tarvo-run: its settings come from the environment, and the
/// run reports what happens to tarvo-run one line at a time.
namespace headless {

/// What tarvo-run asked for; inactive in an ordinary run.
struct Settings {
    bool active = false;
    std::string inputFile;
    std::string eventsFile;
    std::string recordDir;
    bool frames = false;
    bool virtualClock = false;
    int reportFd = -1;
};

/// The settings, read from the environment once.
const Settings& settings();

/// Sends one line ("NAME VALUE") to tarvo-run; does nothing in an ordinary run.
void report(const std::string& line);

/// A path inside the record folder, or "" when nothing is recorded.
std::string recordPath(const std::string& name);

}  // namespace headless

#endif
