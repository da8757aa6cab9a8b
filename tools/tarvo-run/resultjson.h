#ifndef TARVO_TOOLS_TARVO_RUN_RESULTJSON_H
#define TARVO_TOOLS_TARVO_RUN_RESULTJSON_H

#include <string>
#include <utility>
#include <vector>

/// One place of a failure.
struct Place {
    std::string function;
    std::string file;
    long line = 0;
};

/// How a run ended and what it did.
struct RunResult {
    int status = 0;  // the shell's status of the program: its exit code, 124, or 128 + N
    int signal = 0;  // the signal that ended the program, or 0
    bool timedOut = false;
    std::string limit;      // the limit that ended the run: "memory", "cpu", "output", "processes", or ""
    bool recorded = false;  // the program saved its console and window
    std::string message;    // the last "Error: " line of the console
    double wallMilliseconds = 0;
    double virtualMilliseconds = -1;  // -1 on the real clock
    long reads = 0;
    long linesEntered = 0;
    long events = 0;
    long frames = 0;
    bool window = false;
    std::vector<std::pair<std::string, std::string>> snapshots;  // name, file
    std::vector<Place> where;                                    // where the failure happened, innermost first
    std::string isolation;                                       // how the run was contained
    bool network = false;                                        // whether the program could reach a network
    std::vector<std::string> reportErrors;                       // report lines dropped, and why
    std::vector<std::string> recordErrors;                       // what was wrong in the record folder
};

/// The outcome's name: "exited", "crashed", "timed out" or "killed".
std::string outcomeOf(const RunResult& result);

/// The signal's name, such as "SIGFPE".
std::string signalName(int number);

/// The result as a JSON object, one field a line; only wall_ms varies between identical runs.
std::string resultJson(const RunResult& result);

/// A JSON string literal for text (UTF-8 kept, control characters escaped).
std::string jsonString(const std::string& text);

#endif
