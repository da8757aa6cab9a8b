#ifndef TARVO_TESTS_RUN_PROGRAM_H
#define TARVO_TESTS_RUN_PROGRAM_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// What a finished child process left behind.
struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when it did not exit normally
    bool timedOut = false;
    long peakKiB = 0;  // the child's peak resident memory, counting what it shared with this process before exec
};

/// Runs program in dir with the given environment changes (a value of
/// nullptr unsets the variable), standard input from /dev/null. The child
/// calls prepare, when given, just before it starts the program.
ProgramResult runProgram(const std::string& program, const std::string& dir,
                         const std::vector<std::pair<std::string, const char*>>& env, int timeoutSeconds = 120,
                         const std::function<void()>& prepare = {});

/// The same with command-line arguments.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                         const std::vector<std::pair<std::string, const char*>>& env, int timeoutSeconds = 120,
                         const std::function<void()>& prepare = {});

/// err without the lines that show a failure's places under each "Error: " line.
std::string withoutPlaces(const std::string& err);

/// A fresh empty directory under the system's temporary folder.
std::string makeTempDir();

/// Writes bytes to path.
void writeFile(const std::string& path, const std::string& bytes);

/// The whole content of path.
std::string readFile(const std::string& path);

/// Removes dir and everything in it.
void removeTree(const std::string& dir);

#endif
