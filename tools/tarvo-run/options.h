#ifndef TARVO_TOOLS_TARVO_RUN_OPTIONS_H
#define TARVO_TOOLS_TARVO_RUN_OPTIONS_H

#include <string>
#include <vector>

/// What a run may use; 0 means no limit of that kind.
struct Limits {
    double timeoutSeconds = 10;
    long memoryMegabytes = 0;
    long cpuSeconds = 0;
    long outputMegabytes = 0;
    long processes = 0;
    bool network = false;
    bool namespaces = true;  // false: the subreaper sweep only
};

/// What the command line asks for.
struct Options {
    std::string inputFile;
    std::string eventsFile;
    std::string recordDir;
    bool frames = false;
    bool virtualClock = false;
    bool help = false;
    Limits limits;
    std::string runtimeDir;            // a private runtime folder for Qt
    std::vector<std::string> program;  // the program and its arguments
};

/// The usage text.
extern const char kUsage[];

/// The longest timeout taken; longer ones are cut to it (about 31 years).
constexpr double kLongestTimeout = 1e9;

/// Reads the arguments into options; on failure answers false with a message.
bool parseOptions(int argc, char** argv, Options& options, std::string& message);

#endif
