#include "options.h"

#include <cmath>
#include <cstdlib>

const char kUsage[] =
    "usage: tarvo-run [--input FILE] [--events FILE] [--record DIR] [--frames] [--virtual-clock]\n"
    "                 [--timeout SECONDS] -- PROGRAM [ARGS...]";

namespace {

bool seconds(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value) && value > 0;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& message) {
    int i = 1;
    for (; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--") {
            i++;
            break;
        }
        if (arg.empty() || arg[0] != '-') break;
        if (arg == "--frames") {
            options.frames = true;
            continue;
        }
        if (arg == "--virtual-clock") {
            options.virtualClock = true;
            continue;
        }
        std::string* target = arg == "--input"    ? &options.inputFile
                              : arg == "--events" ? &options.eventsFile
                              : arg == "--record" ? &options.recordDir
                                                  : nullptr;
        const bool timeout = arg == "--timeout";
        if (target == nullptr && !timeout) {
            message = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
            message = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (target != nullptr) {
            *target = value;
        } else if (!seconds(value, options.timeoutSeconds)) {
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
