// The program as a child process: its settings in the environment, a pipe
// on which it reports, and the wall-clock limit.
#include "childrun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGrace = std::chrono::seconds(2);

void setVariable(const char* name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name);
    } else {
        setenv(name, value.c_str(), 1);
    }
}

[[noreturn]] void startChild(const Options& options, int reportFd) {
    setpgid(0, 0);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setVariable("XDG_RUNTIME_DIR", options.runtimeDir);
    unsetenv("NOCONSOLE");
    setVariable("TARVO_RUN_REPORT_FD", std::to_string(reportFd));
    setVariable("TARVO_RUN_INPUT", options.inputFile);
    setVariable("TARVO_RUN_EVENTS", options.eventsFile);
    setVariable("TARVO_RUN_RECORD", options.recordDir);
    setVariable("TARVO_RUN_FRAMES", options.frames ? "1" : "");
    setVariable("TARVO_RUN_VIRTUAL_CLOCK", options.virtualClock ? "1" : "");
    std::vector<char*> argv;
    for (const std::string& arg : options.program) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    const int failure = errno;
    const std::string line = "exec-failed " + std::to_string(failure) + "\n";
    if (write(reportFd, line.data(), line.size()) < 0) _exit(127);
    _exit(failure == ENOENT ? 127 : 126);
}

// "FUNCTION<TAB>FILE<TAB>LINE": one place of the failure, kept while there is room.
void takePlace(const std::string& value, std::vector<Place>& where) {
    constexpr size_t kMostPlaces = 64;
    const size_t first = value.find('\t');
    const size_t second = first == std::string::npos ? first : value.find('\t', first + 1);
    if (second == std::string::npos || where.size() >= kMostPlaces) return;
    const long line = std::strtol(value.c_str() + second + 1, nullptr, 10);
    where.push_back({value.substr(0, first), value.substr(first + 1, second - first - 1), line < 0 ? 0 : line});
}

// Takes one report line into the result.
void takeLine(const std::string& line, RunResult& result, int& execError) {
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (name == "reads") result.reads = number;
    if (name == "lines") result.linesEntered = number;
    if (name == "events") result.events = number;
    if (name == "frames") result.frames = number;
    if (name == "clock") result.virtualMilliseconds = std::strtod(value.c_str(), nullptr);
    if (name == "message") result.message = value;
    if (name == "window") result.window = true;
    if (name == "recorded") result.recorded = true;
    if (name == "exec-failed") execError = static_cast<int>(number);
    if (name == "place") takePlace(value, result.where);
    if (name == "snapshot") {
        const size_t split = value.find(' ');
        if (split != std::string::npos) result.snapshots.emplace_back(value.substr(0, split), value.substr(split + 1));
    }
}

// Reads what the pipe holds now; false at its end.
bool readReports(int fd, std::string& pending, RunResult& result, int& execError) {
    char buffer[4096];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return true;
        if (n == 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            takeLine(pending.substr(0, end), result, execError);
        }
    }
}

}  // namespace

RunResult runProgram(const Options& options, int& execError) {
    RunResult result;
    execError = 0;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        execError = errno;
        return result;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const int fd = fcntl(report[1], F_DUPFD, 3);
        startChild(options, fd);
    }
    close(report[1]);
    if (child < 0) {
        execError = errno;
        close(report[0]);
        return result;
    }
    setpgid(child, child);
    fcntl(report[0], F_SETFL, O_NONBLOCK);

    const auto limit =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeoutSeconds));
    Clock::time_point killAt = start + limit;
    std::string pending;
    bool pipeOpen = true;
    bool terminated = false;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const Clock::time_point now = Clock::now();
        if (now >= killAt) {
            // SIGTERM lets the program record what it shows; SIGKILL if it cannot.
            kill(-child, terminated ? SIGKILL : SIGTERM);
            if (!terminated) result.timedOut = true;
            terminated = true;
            killAt = now + kGrace;
        }
        pollfd watch{report[0], POLLIN, 0};
        if (pipeOpen) {
            poll(&watch, 1, 20);
            pipeOpen = readReports(report[0], pending, result, execError);
        } else {
            usleep(20000);
        }
    }
    result.wallMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(-child, SIGKILL);  // whatever the program left running
    if (pipeOpen) readReports(report[0], pending, result, execError);
    close(report[0]);

    if (result.timedOut) {
        result.status = 124;
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.status = 128 + result.signal;
    } else if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}
