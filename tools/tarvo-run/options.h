#ifndef TARVO_TOOLS_TARVO_RUN_OPTIONS_H
#define TARVO_TOOLS_TARVO_RUN_OPTIONS_H

#include <string>
#include <vector>

/// What the command line asks for.
struct Options {
    std::string inputFile;
    std::string eventsFile;
    std::string recordDir;
    bool frames = false;
    bool virtualClock = false;
    double timeoutSeconds = 10;
    std::string runtimeDir;            // a private runtime folder for Qt
    std::vector<std::string> program;  // the program and its arguments
};

/// The usage line.
extern const char kUsage[];

/// Reads the arguments into options; on failure answers false with a message.
bool parseOptions(int argc, char** argv, Options& options, std::string& message);

#endif
