// The program as a contained child: its settings in the environment, a
// socket on which its side reports, and the limits watched as it runs.
#include "childrun.h"

#include "sandbox.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a program asked to stop has to save its recording.
constexpr auto kGrace = std::chrono::seconds(2);
constexpr auto kSampleEvery = std::chrono::milliseconds(5);
// The longest one poll in runProgram waits, which bounds how late an interruption or a passed
// deadline is noticed.
constexpr int kTickMilliseconds = 10;
// A process this close to the kernel's allocation bound ran out of memory.
constexpr long kDataMarginKilobytes = 64 * 1024;

// A signal that asks tarvo-run itself to stop: the run ends with it.
volatile std::sig_atomic_t interruption = 0;

// Does nothing but store the number, as little else is allowed in a signal handler; the loop in
// runProgram looks at it on each turn.
void onInterruption(int signal) { interruption = signal; }

void watchForInterruption() {
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// An empty value removes the variable, so that a setting inherited from the caller's environment
// can't switch on what this run didn't ask for.
void setVariable(const char* name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name);
    } else {
        setenv(name, value.c_str(), 1);
    }
}

// In the program's process.
void launch(const Options& options, int reportEnd, int execFailed) {
    // dup2 of a descriptor onto itself does nothing and would leave a close-on-exec flag in place.
    // Moving the socket to 4 or above makes the dup2 below create a fresh descriptor 3, which
    // stays open across the exec.
    if (reportEnd == 3) reportEnd = fcntl(reportEnd, F_DUPFD_CLOEXEC, 4);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    // The report socket becomes descriptor 3; nothing else tarvo-run was given passes on.
    constexpr int reportFd = 3;
    // The dup2 that follows would overwrite the error pipe if it happened to be descriptor 3.
    if (execFailed == reportFd) execFailed = fcntl(execFailed, F_DUPFD_CLOEXEC, 4);
    dup2(reportEnd, reportFd);
    // The descriptors are marked and not closed at once, because execFailed is still needed if the
    // exec fails. When it succeeds, the kernel closes them, and that is how execError sees an
    // empty pipe.
    close_range(reportFd + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setVariable("XDG_RUNTIME_DIR", options.runtimeDir);
    unsetenv("NOCONSOLE");
    setVariable("TARVO_RUN_REPORT_FD", std::to_string(reportFd));
    setVariable("TARVO_RUN_INPUT", options.inputFile);
    setVariable("TARVO_RUN_EVENTS", options.eventsFile);
    setVariable("TARVO_RUN_RECORD", options.recordDir);
    setVariable("TARVO_RUN_FRAMES", options.frames ? "1" : "");
    setVariable("TARVO_RUN_VIRTUAL_CLOCK", options.virtualClock ? "1" : "");
    // The console keeps no more text than the program may write.
    if (options.limits.outputMegabytes > 0 && std::getenv("CONSOLE_OUTPUT_LIMIT") == nullptr) {
        // With an output limit of 5 this gives "1000000,5". A value the caller has set already is
        // left alone.
        setenv("CONSOLE_OUTPUT_LIMIT", ("1000000," + std::to_string(options.limits.outputMegabytes)).c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& arg : options.program) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Saved first, since the write below may change errno.
    const int failure = errno;
    if (write(execFailed, &failure, sizeof failure) < 0) _exit(127);
    // As shells have it: 127 for a program that wasn't found, 126 for one that couldn't be run.
    _exit(failure == ENOENT ? 127 : 126);
}

// Reads the errno that launch sent, or 0 when the pipe ended without one because the exec
// succeeded. The end of the pipe only comes once every copy of its write end is closed, the one in
// runProgram included.
int execError(int fd) {
    int failure = 0;
    return read(fd, &failure, sizeof failure) == sizeof failure ? failure : 0;
}

// What the kernel says ended the program.
void takeEnd(const ProgramEnd& end, const Options& options, long lastDataKilobytes, RunResult& result) {
    const int status = end.waitStatus;
    if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        // The shell's numbering: an end by SIGKILL, signal 9, gives 137.
        result.status = 128 + result.signal;
    } else if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    const Limits& limits = options.limits;
    // A limit that the loop in runProgram found stands, and a program that exited by itself wasn't
    // stopped by one.
    if (!result.limit.empty() || result.signal == 0) return;
    // The kernel sends SIGXCPU on its tick-sampled time; the precise time wait4 reports can
    // fall well short of the limit on a loaded machine.
    if (limits.cpuSeconds > 0 && (result.signal == SIGXCPU || result.signal == SIGKILL) &&
        end.cpuSeconds >= 0.75 * static_cast<double>(limits.cpuSeconds)) {
        result.limit = "cpu";
    } else if (limits.outputMegabytes > 0 && result.signal == SIGXFSZ) {
        result.limit = "output";
    } else if (limits.memoryMegabytes > 0 &&
               lastDataKilobytes >= dataLimitMegabytes(limits) * 1024 - kDataMarginKilobytes) {
        result.limit = "memory";
    }
}

std::string isolationName(Isolation isolation) {
    switch (isolation) {
    case Isolation::UserNamespace: return "user and PID namespaces";
    case Isolation::PidNamespace: return "PID namespace";
    case Isolation::Subreaper: return "subreaper";
    }
    return "";
}

}  // namespace

// Starts the child, then loops: check for its end, the deadline and the limits, sleep in poll,
// read reports. After the loop the order matters: end all processes, drain the socket, look for an
// exec error, then an interruption, and only then judge how the program ended.
RunResult runProgram(const Options& options, const ReportBounds& bounds, std::string& failure, int& failureStatus) {
    RunResult result;
    failureStatus = 0;
    ReportChannel channel;
    int execPipe[2];
    if (!channel.open(bounds) || pipe2(execPipe, O_CLOEXEC) != 0) {
        failure = std::string("cannot make the report channel: ") + std::strerror(errno);
        failureStatus = 125;
        return result;
    }
    const Clock::time_point start = Clock::now();
    watchForInterruption();
    Sandbox sandbox;
    std::string problem;
    const int reportEnd = channel.programEnd();
    const bool started = sandbox.start(
        options.limits, [&] { launch(options, reportEnd, execPipe[1]); }, problem);
    // The child has its own copy. Keeping this one open would make the read in execError wait for
    // an end that never comes.
    close(execPipe[1]);
    channel.closeProgramEnd();
    if (!started) {
        close(execPipe[0]);
        failure = problem;
        failureStatus = 125;
        return result;
    }
    result.isolation = isolationName(sandbox.isolation());
    result.network = sandbox.networkReachable();

    const Limits& limits = options.limits;
    // Counted in nanoseconds, the longest timeout parseOptions lets through is 1e18, which still
    // fits a 64-bit count.
    const auto timeout =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.timeoutSeconds));
    const Clock::time_point deadline = start + timeout;
    Clock::time_point killAt = Clock::time_point::max();
    Clock::time_point nextSample = start;
    bool stopping = false;
    bool channelOpen = true;
    long lastData = 0;
    ProgramEnd end;
    bool ended = false;
    const auto stop = [&](Clock::time_point now) {
        // Only the first reason to stop starts the grace period; a later one must not move killAt
        // further away.
        if (stopping) return;
        stopping = true;
        // SIGTERM lets the program record what it shows; everything dies at killAt.
        sandbox.signalProgram(SIGTERM);
        killAt = now + kGrace;
    };
    while (!(ended = sandbox.programEnded(end))) {
        const Clock::time_point now = Clock::now();
        if (now >= killAt || interruption != 0) break;
        if (now >= deadline && !stopping) {
            result.timedOut = true;
            stop(now);
        }
        if (now >= nextSample && result.limit.empty()) {
            nextSample = now + kSampleEvery;
            Usage usage;
            if (sandbox.sample(usage)) {
                lastData = usage.dataKilobytes;
                if (limits.memoryMegabytes > 0 && usage.residentKilobytes > limits.memoryMegabytes * 1024) {
                    result.limit = "memory";
                    // Too much resident memory ends the run without the grace period, as the
                    // program could go on growing during it.
                    break;
                }
                // Files and console together; the 64-bit factor keeps the product from being
                // computed in a narrower type.
                if (limits.outputMegabytes > 0 && usage.bytesWritten > limits.outputMegabytes * (1LL << 20)) {
                    result.limit = "output";
                    stop(now);
                }
            }
            if (limits.processes > 0 && sandbox.processCount() > limits.processes) {
                result.limit = "processes";
                stop(now);
            }
        }
        const Clock::time_point wake =
            std::min({stopping ? killAt : deadline, nextSample, now + std::chrono::milliseconds(kTickMilliseconds)});
        // The cast cuts fractions, so 4.6 ms becomes 4; adding 1 keeps poll from waking just too
        // early and going round again. The lower bound of 0 matters because a negative timeout
        // makes poll wait without end.
        const int wait = static_cast<int>(
            std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1));
        // poll ignores an entry with descriptor -1. A channel that has ended would otherwise be
        // ready at once each time and turn the wait into a busy loop.
        pollfd watch[] = {{channelOpen ? channel.fd() : -1, POLLIN, 0}, {sandbox.endFd(), POLLIN, 0}};
        poll(watch, 2, wait);
        if (channelOpen) channelOpen = channel.readSome(result);
    }
    result.wallMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sandbox.endAll();
    // After a break the status hasn't been collected yet; endAll has ended the program, so it is
    // asked for once more.
    if (!ended) ended = sandbox.programEnded(end);
    // Every writer is gone: what is left in the socket is bounded and ends.
    const Clock::time_point drainUntil = Clock::now() + std::chrono::seconds(1);
    while (channelOpen && Clock::now() < drainUntil) channelOpen = channel.readSome(result);
    channel.finish(result);

    if (const int error = execError(execPipe[0])) {
        close(execPipe[0]);
        failure = std::string("cannot run ") + options.program[0] + ": " + std::strerror(error);
        failureStatus = error == ENOENT ? 127 : 126;
        return result;
    }
    close(execPipe[0]);
    if (interruption != 0) {
        failure = "interrupted by " + signalName(interruption) + "; every process of the run was ended";
        // An interruption by SIGINT, signal 2, gives 130.
        failureStatus = 128 + interruption;
        return result;
    }
    if (ended) takeEnd(end, options, lastData, result);
    // Comes after takeEnd, which would leave 143 for a program ended by the SIGTERM of stop.
    if (result.timedOut) result.status = 124;
    return result;
}
