/*
 * Reads the settings of a scripted run from the environment, sends its report lines over a socket
 * and writes its record files. The first call of settings does all the reading and takes the key
 * off the socket; report goes through settings, so the key is there before the first line is sent.
 * Record files are filled under a temporary name and only then moved over their final path, so a
 * failed write leaves the old file in place.
 */
#include "headlessrun.h"

#include "os/oschannel.h"
#include "os/osfiles.h"
#include "os/osprocess.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace headless {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* kVariables[] = {"TARVO_RUN_REPORT_FD", "TARVO_RUN_INPUT",  "TARVO_RUN_EVENTS",
                                      "TARVO_RUN_RECORD",    "TARVO_RUN_FRAMES", "TARVO_RUN_VIRTUAL_CLOCK"};
constexpr size_t kLongestReport = 4096;

// The run's key is the first packet on the report socket; programs this one
// starts neither see the settings nor inherit the socket.
std::string takeKey(int fd) {
    const std::string packet = os::takeFirstPacket(fd);
    // The shortest packet accepted is one character and a newline; "ab\n" gives the key "ab".
    if (packet.size() < 2 || packet.back() != '\n') return "";
    return packet.substr(0, packet.size() - 1);
}

Settings readSettings() {
    Settings s;
    const std::string fd = variable("TARVO_RUN_REPORT_FD");
    // NOCONSOLE turns the run into an ordinary one just by being set, even to an empty value.
    if (fd.empty() || std::getenv("NOCONSOLE") != nullptr) return s;
    char* end = nullptr;
    const long number = std::strtol(fd.c_str(), &end, 10);
    // Trailing characters, as in "7x", are refused, and so is a number above 1048576; strtol's
    // clamped result for an overflowing number falls to the same bound.
    if (*end != '\0' || number < 0 || number > 1 << 20) return s;
    s.active = true;
    s.reportFd = static_cast<int>(number);
    s.key = takeKey(s.reportFd);
    s.inputFile = variable("TARVO_RUN_INPUT");
    s.eventsFile = variable("TARVO_RUN_EVENTS");
    s.recordDir = variable("TARVO_RUN_RECORD");
    s.frames = !variable("TARVO_RUN_FRAMES").empty();
    s.virtualClock = !variable("TARVO_RUN_VIRTUAL_CLOCK").empty();
    // Must follow the last read, since variable answers "" for a name that has been unset.
    for (const char* name : kVariables) os::unsetVariable(name);
    return s;
}

// Cuts text to at most limit bytes without splitting a UTF-8 sequence.
std::string cutToLength(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) end--;
    // text[end] is the first byte dropped. If a two-byte character fills bytes 4095 and 4096 and
    // the limit is 4096, end steps back to 4095 and the character goes whole.
    return text.substr(0, end);
}

}  // namespace

const Settings& settings() {
    static const Settings s = readSettings();
    return s;
}

void report(const std::string& line) {
    const Settings& s = settings();
    if (!s.active) return;
    // One packet a line, so that lines of different threads never mix.
    const std::string text = s.key + " " + cutToLength(line, kLongestReport) + "\n";
    os::sendPacket(s.reportFd, text);
}

std::string newTemporaryBeside(const std::string& path) {
    static std::atomic<int> counter{0};
    const size_t slash = path.rfind('/');
    // The folder keeps its slash: "rec/a.png" splits into "rec/" and "a.png", and a bare name gets
    // an empty folder, meaning the current directory.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (int attempt = 0; attempt < 100; attempt++) {
        // The name comes last, so that its extension still names the format.
        const std::string temporary =
            folder + ".tmp-" + std::to_string(os::processId()) + "-" + std::to_string(++counter) + "-" + name;
        if (os::makeNewFile(temporary)) return temporary;
        // Only a name already taken is worth another try with the next counter value; other errors
        // would just repeat.
        if (errno != EEXIST) break;
    }
    return "";
}

bool writeRecordFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = newTemporaryBeside(path);
    if (temporary.empty()) return false;
    if (os::writeIntoFile(temporary, bytes) && os::replaceFile(temporary, path)) return true;
    std::remove(temporary.c_str());
    return false;
}

std::string recordPath(const std::string& name) {
    const Settings& s = settings();
    return s.recordDir.empty() ? std::string() : s.recordDir + "/" + name;
}

}  // namespace headless
