// Running a program in a child process (fork and exec), and private temporary folders.
#include "run_program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a program in a forked child with its own directory, environment changes and output files,
// while the parent enforces a time limit. This overload passes an empty argument list to the one
// below. The child's output goes to .stdout and .stderr in dir, and the parent reads them back
// after reaping the child, so two runs at once need different directories.
ProgramResult runProgram(const std::string& program, const std::string& dir,
                         const std::vector<std::pair<std::string, const char*>>& env, int timeoutSeconds,
                         const std::function<void()>& prepare) {
    return runProgram(program, {}, dir, env, timeoutSeconds, prepare);
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                         const std::vector<std::pair<std::string, const char*>>& env, int timeoutSeconds,
                         const std::function<void()>& prepare) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string outPath = dir + "/.stdout";
    const std::string errPath = dir + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        // _exit ends the child without running the exit handlers or flushing the stdio buffers it
        // inherited from the parent. A result of 126 means the directory could not be entered, 127
        // that the program could not be started.
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : env) {
            if (value == nullptr)
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value, 1);
        }
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (prepare) prepare();
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    struct rusage usage = {};
    // With WNOHANG, wait4 answers 0 while the child still runs, so the loop can watch the deadline
    // between naps.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped, which leaves no zombie and fills
            // usage.
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!result.timedOut && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.peakKiB = usage.ru_maxrss;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

std::string makeTempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}
