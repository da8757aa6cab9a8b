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
    std::string key;  // starts every report line
};

/// The settings, read from the environment once (before Main, which no
/// longer sees them).
const Settings& settings();

/// Sends one line ("NAME VALUE", at most 4096 bytes) to tarvo-run; does nothing in an ordinary run.
void report(const std::string& line);

/// A path inside the record folder, or "" when nothing is recorded.
std::string recordPath(const std::string& name);

/// A new, empty temporary file beside path, made with O_EXCL | O_NOFOLLOW, or "".
std::string newTemporaryBeside(const std::string& path);

/// Writes a record file through a new temporary file renamed into place; false on failure.
bool writeRecordFile(const std::string& path, const std::string& bytes);

}  // namespace headless

#endif
