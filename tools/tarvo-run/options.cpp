/*
 * Turns the command line into Options, stopping at the first mistake with a message for the user.
 * Arguments are taken from left to right until "--" or the first one without a dash; everything
 * from there on is the program and its own arguments. Switches set a bool directly, while options
 * with a value go through a pointer to the string to fill, a table of whole-number limits, or the
 * timeout parser. Whether files exist isn't looked at here.
 */
#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

// The names must match those in parseOptions and kNumberOptions, and the default of 10 must match
// Limits::timeoutSeconds.
const char kUsage[] =
    "usage: tarvo-run [--input FILE] [--events FILE] [--record DIR] [--frames] [--virtual-clock]\n"
    "                 [--timeout SECONDS] [--memory MB] [--cpu SECONDS] [--output MB]\n"
    "                 [--processes N] [--network] [--no-namespaces] -- PROGRAM [ARGS...]\n"
    "  --input FILE      type one line of FILE each time the program reads\n"
    "  --events FILE     window steps (click, press, release, move, key, wait, snapshot)\n"
    "  --record DIR      a new or empty folder for transcript, pictures and result.json\n"
    "  --frames          also record every screen update under DIR/frames\n"
    "  --virtual-clock   pauses, timers and waits run on a clock that jumps\n"
    "  --timeout SECONDS wall-clock limit (default 10)\n"
    "  --memory MB       memory each process may allocate\n"
    "  --cpu SECONDS     processor time each process may use\n"
    "  --output MB       bytes the program may write, files and console together\n"
    "  --processes N     processes the run may have at once\n"
    "  --network         let the program use the network (cut off by default)\n"
    "  --no-namespaces   keep the run together without namespaces (adopt and sweep)";

namespace {

// strtod takes fractions and exponents, so "1.5" and "1e3" work. NaN needs its own test because it
// also fails value <= 0; "inf" passes and is cut to kLongestTimeout.
bool seconds(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || std::isnan(value) || value <= 0) return false;
    value = std::min(value, kLongestTimeout);
    return true;
}

// Accepts 1 to 2^30. The upper bound leaves room for later conversions: 2^30 megabytes are 2^50
// bytes. As 0 means no limit in Limits, it can't be asked for here.
bool count(const std::string& text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && text[0] != '-' && *end == '\0' && errno == 0 && value > 0 && value <= 1L << 30;
}

// Ties an option to the field of Limits it fills through a pointer to member, so one branch of
// parseOptions serves every row. The text in what completes the message "--cpu needs ..., not
// ...".
struct NumberOption {
    const char* name;
    long Limits::*field;
    const char* what;
};

constexpr NumberOption kNumberOptions[] = {
    {"--memory", &Limits::memoryMegabytes, "a whole number of megabytes above 0"},
    {"--cpu", &Limits::cpuSeconds, "a whole number of seconds above 0"},
    {"--output", &Limits::outputMegabytes, "a whole number of megabytes above 0"},
    {"--processes", &Limits::processes, "a whole number above 0"},
};

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& message) {
    int i = 1;
    for (; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--") {
            i++;
            break;
        }
        // The first argument without a dash begins the program even without "--", so in "--frames
        // app --help" the --help goes to app.
        if (arg.empty() || arg[0] != '-') break;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // Returns before the test for a program, so with help set, program may be empty.
            return true;
        }
        bool* flag = arg == "--frames"          ? &options.frames
                     : arg == "--virtual-clock" ? &options.virtualClock
                     : arg == "--network"       ? &options.limits.network
                                                : nullptr;
        // Handled apart from the other switches because it sets its field to false.
        if (arg == "--no-namespaces") {
            options.limits.namespaces = false;
            continue;
        }
        if (flag != nullptr) {
            *flag = true;
            continue;
        }
        std::string* target = arg == "--input"    ? &options.inputFile
                              : arg == "--events" ? &options.eventsFile
                              : arg == "--record" ? &options.recordDir
                                                  : nullptr;
        const NumberOption* number = nullptr;
        for (const NumberOption& candidate : kNumberOptions) {
            if (arg == candidate.name) number = &candidate;
        }
        const bool timeout = arg == "--timeout";
        if (target == nullptr && number == nullptr && !timeout) {
            message = "unknown option " + arg;
            return false;
        }
        // An empty value is refused because an empty string in Options means that the option
        // wasn't given.
        if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
            message = arg + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, so a file name may start with a dash.
        const std::string value = argv[++i];
        if (target != nullptr) {
            *target = value;
        } else if (number != nullptr) {
            if (!count(value, options.limits.*(number->field))) {
                message = arg + " needs " + number->what + ", not \"" + value + "\"";
                return false;
            }
        } else if (!seconds(value, options.limits.timeoutSeconds)) {
            message = "--timeout needs a number of seconds above 0, not \"" + value + "\"";
            return false;
        }
    }
    for (; i < argc; i++) options.program.push_back(argv[i]);
    if (options.program.empty()) {
        message = "no program to run";
        return false;
    }
    return true;
}
