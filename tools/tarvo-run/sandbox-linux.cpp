// The run's processes on Linux: in new PID (and user and network) namespaces
// where the kernel allows them, so that they all end with the namespace's
// init; else tarvo-run becomes the subreaper of every orphan and sweeps them
// at the end. What the kernel counts comes from /proc.
#include "sandbox.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What the namespace's init tells tarvo-run, in one write each.
struct InitMessage {
    int kind;  // 'S': the program started; 'E': it ended
    int pid;   // the program's pid inside the namespace
    int waitStatus;
    double cpuSeconds;
};

// Threads count as processes for the kernel's limit: room for the toolkit's own.
constexpr long kThreadsPerProcess = 16;
constexpr long kThreadAllowance = 64;

int pidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

bool writeText(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return done;
}

// Inside the init's new user namespace the run keeps tarvo-run's user and group.
bool mapOwnIds(pid_t init, uid_t uid, gid_t gid) {
    const std::string folder = "/proc/" + std::to_string(init) + "/";
    writeText(folder + "setgroups", "deny");
    return writeText(folder + "uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           writeText(folder + "gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

double cpuSecondsOf(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

// In the program's process, before it starts.
void applyLimits(const Limits& limits, Isolation isolation) {
    setLimit(RLIMIT_CORE, 0, 0);
    constexpr rlim_t kMegabyte = 1 << 20;
    if (limits.memoryMegabytes > 0) {
        // The kernel's bound on allocations; the measured use ends the run first.
        const rlim_t data = static_cast<rlim_t>(dataLimitMegabytes(limits)) * kMegabyte;
        setLimit(RLIMIT_DATA, data, data);
    }
    if (limits.cpuSeconds > 0) {
        setLimit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1);
    }
    if (limits.outputMegabytes > 0) {
        // Room for the recording of a console that holds the limit's worth of text.
        const rlim_t bytes = (static_cast<rlim_t>(limits.outputMegabytes) * 4 + 16) * kMegabyte;
        setLimit(RLIMIT_FSIZE, bytes, bytes);
    }
    // Only in its own user namespace does the kernel count just this run's tasks.
    if (limits.processes > 0 && isolation == Isolation::UserNamespace) {
        const rlim_t tasks = static_cast<rlim_t>(limits.processes * kThreadsPerProcess + kThreadAllowance);
        setLimit(RLIMIT_NPROC, tasks, tasks);
    }
}

void writeMessage(int fd, const InitMessage& message) {
    if (write(fd, &message, sizeof message) != sizeof message) _exit(1);
}

// The namespace's init: starts the program, reaps every orphan, and ends,
// taking the whole namespace with it, when the program has ended.
[[noreturn]] void initMain(int reportFd, const Limits& limits, Isolation isolation,
                           const std::function<void()>& launch) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Not dumpable: the program cannot trace it or reach its descriptors.
    prctl(PR_SET_DUMPABLE, 0);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t children;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    sigprocmask(SIG_BLOCK, &children, nullptr);
    const int childEnded = signalfd(-1, &children, SFD_CLOEXEC);
    const pid_t program = fork();
    if (program == 0) {
        sigprocmask(SIG_UNBLOCK, &children, nullptr);
        std::signal(SIGPIPE, SIG_DFL);
        close(reportFd);
        applyLimits(limits, isolation);
        launch();
        _exit(127);
    }
    if (program < 0 || childEnded < 0) _exit(1);
    writeMessage(reportFd, {'S', program, 0, 0});
    while (true) {
        signalfd_siginfo info;
        if (read(childEnded, &info, sizeof info) < 0 && errno != EINTR) _exit(1);
        int status = 0;
        rusage usage{};
        for (pid_t ended; (ended = wait4(-1, &status, WNOHANG, &usage)) > 0;) {
            if (ended == program) {
                writeMessage(reportFd, {'E', program, status, cpuSecondsOf(usage)});
                _exit(0);
            }
        }
    }
}

// Every process below root, as /proc lists children.
std::vector<pid_t> descendantsOf(pid_t root) {
    std::vector<pid_t> found;
    std::set<pid_t> seen{root};
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* folder = opendir(tasks.c_str());
        if (folder == nullptr) continue;
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream children(tasks + "/" + entry->d_name + "/children");
            for (pid_t child; children >> child;) {
                if (!seen.insert(child).second) continue;
                found.push_back(child);
                pending.push_back(child);
            }
        }
        closedir(folder);
    }
    return found;
}

// The host pid of the init's child that has nsPid inside the namespace.
pid_t hostPidOf(pid_t init, int nsPid) {
    for (pid_t child : descendantsOf(init)) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.compare(0, 6, "NSpid:") != 0) continue;
            std::istringstream ids(line.substr(6));
            pid_t last = -1;
            for (pid_t id; ids >> id;) last = id;
            if (last == nsPid) return child;
        }
    }
    return -1;
}

long statusField(pid_t pid, const char* file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, name.size(), name) == 0) return std::atol(line.c_str() + name.size());
    }
    return -1;
}

// Not dumpable, a process of the same user can neither trace tarvo-run nor
// open its memory through /proc; the leak checker of a sanitized build must.
void guardThisProcess() {
#if defined(__SANITIZE_ADDRESS__)
    prctl(PR_SET_DUMPABLE, 1);
#else
    prctl(PR_SET_DUMPABLE, 0);
#endif
}

}  // namespace

bool Sandbox::start(const Limits& limits, const std::function<void()>& launch, std::string& problem) {
    const int cutNetwork = limits.network ? 0 : CLONE_NEWNET;
    struct Attempt {
        int flags;
        Isolation isolation;
    };
    const Attempt attempts[] = {{CLONE_NEWUSER | CLONE_NEWPID | cutNetwork, Isolation::UserNamespace},
                                {CLONE_NEWUSER | CLONE_NEWPID, Isolation::UserNamespace},
                                {CLONE_NEWPID | cutNetwork, Isolation::PidNamespace},
                                {CLONE_NEWPID, Isolation::PidNamespace}};
    for (const Attempt& attempt : attempts) {
        if (!limits.namespaces) break;
        int report[2];
        int go[2];
        if (pipe2(report, O_CLOEXEC) != 0) break;
        if (pipe2(go, O_CLOEXEC) != 0) {
            close(report[0]);
            close(report[1]);
            break;
        }
        // The init starts in its new namespaces; tarvo-run stays in its own.
        _child = static_cast<pid_t>(syscall(SYS_clone, attempt.flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
        if (_child == 0) {
            close(report[0]);
            close(go[1]);
            char ready = 0;
            if (read(go[0], &ready, 1) != 1) _exit(1);
            close(go[0]);
            initMain(report[1], limits, attempt.isolation, launch);
        }
        close(report[1]);
        close(go[0]);
        const bool mapped = _child > 0 && (!(attempt.flags & CLONE_NEWUSER) || mapOwnIds(_child, geteuid(), getegid()));
        if (mapped && write(go[1], "g", 1) == 1) {
            close(go[1]);
            // Only now: the init's maps are written through its /proc files, which a process
            // that is not dumpable (and its children) would give to root.
            guardThisProcess();
            _isolation = attempt.isolation;
            _networkReachable = (attempt.flags & CLONE_NEWNET) == 0;
            _endFd = report[0];
            InitMessage started{};
            if (read(_endFd, &started, sizeof started) != sizeof started || started.kind != 'S') {
                problem = "the run's init did not start the program";
                return false;
            }
            _program = hostPidOf(_child, started.pid);
            if (_program > 0) _programFd = pidfdOpen(_program);
            fcntl(_endFd, F_SETFL, O_NONBLOCK);
            return true;
        }
        close(go[1]);
        close(report[0]);
        if (_child > 0) {
            kill(_child, SIGKILL);
            waitpid(_child, nullptr, 0);
        }
        _child = -1;
    }

    _isolation = Isolation::Subreaper;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    guardThisProcess();
    const pid_t parent = getpid();
    _child = fork();
    if (_child == 0) {
        setpgid(0, 0);
        // Should tarvo-run die, the program goes with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        applyLimits(limits, _isolation);
        launch();
        _exit(127);
    }
    if (_child < 0) {
        problem = std::string("cannot start a process: ") + std::strerror(errno);
        return false;
    }
    _program = _child;
    _programFd = pidfdOpen(_program);
    _endFd = _programFd;
    return true;
}

bool Sandbox::programEnded(ProgramEnd& end) {
    if (!_ended && _isolation == Isolation::Subreaper) {
        int status = 0;
        rusage usage{};
        if (wait4(_program, &status, WNOHANG, &usage) == _program) {
            _end = {status, cpuSecondsOf(usage)};
            _ended = true;
        }
    } else if (!_ended) {
        InitMessage message{};
        const ssize_t n = read(_endFd, &message, sizeof message);
        if (n == sizeof message && message.kind == 'E') {
            _end = {message.waitStatus, message.cpuSeconds};
            _ended = true;
        } else if (n == 0) {
            // The init is gone without a word: only tarvo-run kills it.
            _end = {SIGKILL, 0};
            _ended = true;
        }
    }
    if (_ended) end = _end;
    return _ended;
}

void Sandbox::signalProgram(int signal) {
    if (_ended) return;
    if (_programFd >= 0) {
        syscall(SYS_pidfd_send_signal, _programFd, signal, nullptr, 0);
    } else if (_program > 0) {
        kill(_program, signal);
    }
}

void Sandbox::endAll() {
    if (_reaped || _child <= 0) return;
    _reaped = true;
    if (_isolation != Isolation::Subreaper) {
        // The kernel ends every process of the namespace before its init is reaped.
        kill(_child, SIGKILL);
        while (waitpid(_child, nullptr, 0) < 0 && errno == EINTR) {}
        ProgramEnd ignored;
        programEnded(ignored);
        return;
    }
    if (!_ended) {
        kill(_program, SIGKILL);
        int status = 0;
        rusage usage{};
        if (wait4(_program, &status, 0, &usage) == _program) {
            _end = {status, cpuSecondsOf(usage)};
            _ended = true;
        }
    }
    // Orphans come to tarvo-run: kill what is there, reap, and look again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        const std::vector<pid_t> left = descendantsOf(getpid());
        for (pid_t pid : left) kill(pid, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
        if (left.empty() && waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) break;
        poll(nullptr, 0, 1);
    }
}

bool Sandbox::sample(Usage& usage) const {
    if (_ended || _program <= 0) return false;
    usage.residentKilobytes = statusField(_program, "status", "RssAnon:");
    usage.dataKilobytes = statusField(_program, "status", "VmData:");
    usage.bytesWritten = statusField(_program, "io", "wchar:");
    return usage.residentKilobytes >= 0;
}

long Sandbox::processCount() const {
    if (_child <= 0) return 0;
    const pid_t root = _isolation == Isolation::Subreaper ? getpid() : _child;
    return static_cast<long>(descendantsOf(root).size());
}

Sandbox::~Sandbox() {
    endAll();
    if (_programFd >= 0) close(_programFd);
    if (_endFd >= 0 && _endFd != _programFd) close(_endFd);
}
