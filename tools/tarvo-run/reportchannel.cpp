// The report lines of the program's side: keyed, bounded and checked, since
// the student's code runs in the same process and may write anything there.
#include "reportchannel.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kLongestLine = 4096;         // after the key
constexpr long long kMostBytes = 16LL << 20;  // more is noted as a flood
constexpr int kPacketsPerRead = 256;          // so that a flood cannot hold tarvo-run
constexpr size_t kKeyBytes = 16;
constexpr size_t kMostPlaces = 64;

// Turns 16 random bytes into 32 hex digits. The digits hold no space or newline, so they cannot
// clash with the separators that take looks for after the key.
bool makeKey(std::string& key) {
    unsigned char bytes[kKeyBytes];
    // A short answer counts as failure, so a key is never built from bytes that were not filled.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    key.clear();
    for (unsigned char byte : bytes) {
        key += "0123456789abcdef"[byte >> 4];
        key += "0123456789abcdef"[byte & 15];
    }
    return true;
}

// Accepts plain decimal digits only, with no sign or spaces. The cap of 15 digits keeps the value
// below 10^15, so atol cannot overflow a 64-bit long. On failure value keeps what it had.
bool count(const std::string& text, long& value) {
    if (text.empty() || text.size() > 15) return false;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
    }
    value = std::atol(text.c_str());
    return true;
}

bool milliseconds(const std::string& text, double& value) {
    if (text.empty() || text.size() > 32) return false;
    int points = 0;
    for (char ch : text) {
        if (ch == '.') points++;
        if ((ch < '0' || ch > '9') && ch != '.') return false;
    }
    // Only digits and points reach strtod, so signs, exponents, "inf" and "nan" are already
    // refused. It stops at a second point, reading "1.2.3" as 1.2, which is why the points are
    // counted as well. The value is written even when the answer is false.
    value = std::strtod(text.c_str(), nullptr);
    return points <= 1 && std::isfinite(value) && value <= 1e15;
}

// With no slash and no leading dot, a name can neither step into another folder nor be hidden.
// Spaces are refused too, since take splits the name from its file at the first space.
bool snapshotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (unsigned char ch : name) {
        if (!std::isalnum(ch) && ch != '-' && ch != '_' && ch != '.') return false;
    }
    return true;
}

// "frames/NNNN.png": the only files a snapshot is saved to.
bool frameFile(const std::string& file) {
    // The prefix takes 7 characters and ".png" takes 4, so sizes 15 to 20 leave 4 to 9 digits:
    // "frames/0001.png" is the shortest form, with 15.
    if (file.size() < 15 || file.size() > 20 || file.compare(0, 7, "frames/") != 0) return false;
    if (file.compare(file.size() - 4, 4, ".png") != 0) return false;
    for (size_t i = 7; i < file.size() - 4; i++) {
        if (file[i] < '0' || file[i] > '9') return false;
    }
    return true;
}

}  // namespace

// Walks the text one character at a time: the lead byte sets the length and the range allowed for
// the second byte, and later bytes need only lie in 0x80 to 0xbf. Empty text is valid.
bool validUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        size_t length;
        unsigned int low = 0x80, high = 0xbf;
        if (lead < 0x80) {
            i++;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            // After 0xe0 a second byte below 0xa0 would be an overlong form; after 0xed one above
            // 0x9f would be a surrogate.
            if (lead == 0xe0) low = 0xa0;
            if (lead == 0xed) high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            // After 0xf0 a second byte below 0x90 would be overlong; after 0xf4 one above 0x8f
            // would pass U+10FFFF.
            if (lead == 0xf0) low = 0x90;
            if (lead == 0xf4) high = 0x8f;
        } else {
            // Stray continuation bytes, the overlong leads 0xc0 and 0xc1, and leads above 0xf4 end
            // here.
            return false;
        }
        // The length is tested first, so a character cut off at the end of the text is refused
        // before its missing bytes are read.
        if (i + length > n || s[i + 1] < low || s[i + 1] > high) return false;
        for (size_t k = 2; k < length; k++) {
            if (s[i + k] < 0x80 || s[i + k] > 0xbf) return false;
        }
        i += length;
    }
    return true;
}

bool ReportChannel::open(const ReportBounds& bounds) {
    _bounds = bounds;
    int ends[2];
    // SOCK_SEQPACKET keeps packet boundaries, so one send arrives as one recv and readSome need
    // not join or split lines.
    if (!makeKey(_key) || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    _ours = ends[0];
    _program = ends[1];
    // The key waits in the socket for the library, which takes it before Main.
    const std::string packet = _key + "\n";
    if (send(_ours, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size())) return false;
    fcntl(_ours, F_SETFL, O_NONBLOCK);
    return true;
}

void ReportChannel::closeProgramEnd() {
    // While tarvo-run holds its own copy of this end, recv cannot report that the channel has
    // closed. Setting -1 afterwards lets the destructor call this again without closing a reused
    // descriptor.
    if (_program >= 0) close(_program);
    _program = -1;
}

// Reasons are fixed texts that never quote the packet, so however many bad lines come, the map
// stays small and only the counts grow.
void ReportChannel::drop(const std::string& why) { _dropped[why]++; }

bool ReportChannel::readSome(RunResult& result) {
    if (_ours < 0) return false;
    // Room for the 32 key digits, the space, the longest line and its newline, with two bytes to
    // spare.
    char packet[kLongestLine + 2 * kKeyBytes + 4];
    for (int i = 0; i < kPacketsPerRead; i++) {
        // With MSG_TRUNC, recv answers the packet's real length even when the buffer held less,
        // which is how an overlong line is noticed below.
        const ssize_t n = recv(_ours, packet, sizeof packet, MSG_TRUNC | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // An empty queue ends up here: the channel is still open, and the caller can poll again.
        if (n < 0) return true;
        if (n == 0) return false;
        _bytes += n;
        if (static_cast<size_t>(n) > sizeof packet) {
            drop("a report line longer than " + std::to_string(kLongestLine) + " bytes");
        } else {
            take(std::string(packet, static_cast<size_t>(n)), result);
        }
        // The flag keeps the flood to a single note, though every later packet also finds the
        // total past the bound.
        if (_bytes > kMostBytes && !_flooded) {
            _flooded = true;
            drop("more than 16 MB of report lines");
        }
    }
    return true;
}

// Checks the key, then the framing, then the kind of line, and changes the result only when the
// whole line has passed. With the key removed, "reads 3" splits into the name "reads" and the
// value "3".
void ReportChannel::take(const std::string& packet, RunResult& result) {
    const size_t keyed = _key.size() + 1;
    if (packet.size() <= keyed || packet.compare(0, _key.size(), _key) != 0 || packet[_key.size()] != ' ') {
        drop("a report line without the run's key");
        return;
    }
    // The first newline after the key must also be the last byte, so one packet cannot carry two
    // lines.
    if (packet.back() != '\n' || packet.find('\n', keyed) != packet.size() - 1) {
        drop("a report line not ended by one newline");
        return;
    }
    const std::string line = packet.substr(keyed, packet.size() - keyed - 1);
    // Without a space, substr takes the whole line as the name and the value is empty, as a plain
    // "recorded" line needs.
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    long number = 0;
    const struct {
        const char* name;
        long RunResult::*field;
        // A bound of -1 means that tarvo-run has no figure to hold the count against.
        long bound;
    } counts[] = {{"reads", &RunResult::reads, -1},
                  {"lines", &RunResult::linesEntered, _bounds.inputLines},
                  {"events", &RunResult::events, _bounds.eventSteps},
                  {"frames", &RunResult::frames, -1}};
    for (const auto& c : counts) {
        if (name != c.name) continue;
        if (!count(value, number)) return drop("a \"" + name + "\" line without a count");
        if (c.bound >= 0 && number > c.bound) return drop("a \"" + name + "\" count past what the run gave");
        // Counts are running totals: a later line replaces the earlier value and does not add to
        // it.
        result.*(c.field) = number;
        return;
    }
    if (name == "clock") {
        double ms = 0;
        if (!milliseconds(value, ms)) return drop("a \"clock\" line without a time");
        result.virtualMilliseconds = ms;
    } else if (name == "message") {
        if (value.rfind("Error: ", 0) != 0 || !validUtf8(value))
            return drop("a \"message\" line that is not a UTF-8 error line");
        result.message = value;
    } else if (name == "window") {
        if (value != "window.png") return drop("a \"window\" line naming another file");
        result.window = true;
    } else if (name == "recorded") {
        if (!value.empty()) return drop("a \"recorded\" line with a value");
        result.recorded = true;
    } else if (name == "place") {
        // "FUNCTION<TAB>FILE<TAB>LINE": one place of the failure, innermost first.
        const size_t first = value.find('\t');
        const size_t second = first == std::string::npos ? first : value.find('\t', first + 1);
        long lineNumber = 0;
        if (second == std::string::npos || !validUtf8(value) || !count(value.substr(second + 1), lineNumber)) {
            return drop("a \"place\" line without a function, a file and a line");
        }
        if (result.where.size() >= kMostPlaces) return drop("more than 64 \"place\" lines");
        // For "f<TAB>a.cpp<TAB>12" the tabs are at 1 and 7, so the file is the 5 characters from
        // 2. A third tab would fall into the line number and fail count.
        result.where.push_back({value.substr(0, first), value.substr(first + 1, second - first - 1), lineNumber});
    } else if (name == "snapshot") {
        const size_t split = value.find(' ');
        const std::string snapshot = value.substr(0, split);
        const std::string file = split == std::string::npos ? "" : value.substr(split + 1);
        if (!snapshotName(snapshot) || !frameFile(file))
            return drop("a \"snapshot\" line without a name and a frame file");
        // The name must be one of the script's, and the total may not pass its snapshot steps. The
        // same name may come again within that total.
        if (_bounds.snapshots.count(snapshot) == 0 ||
            static_cast<long>(result.snapshots.size()) >= _bounds.snapshotSteps) {
            return drop("a \"snapshot\" line the event script did not ask for");
        }
        result.snapshots.emplace_back(snapshot, file);
    } else {
        drop("a report line of an unknown kind");
    }
}

// Notes come out in the map's sorted order, not in order of arrival. The tally is not cleared, so
// a second call would add them again.
void ReportChannel::finish(RunResult& result) {
    for (const auto& [why, times] : _dropped) {
        result.reportErrors.push_back(times == 1 ? why : why + " (" + std::to_string(times) + " times)");
    }
}

ReportChannel::~ReportChannel() {
    if (_ours >= 0) close(_ours);
    closeProgramEnd();
}
