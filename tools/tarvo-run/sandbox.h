#ifndef TARVO_TOOLS_TARVO_RUN_SANDBOX_H
#define TARVO_TOOLS_TARVO_RUN_SANDBOX_H

#include "options.h"

#include <functional>
#include <string>
#include <sys/types.h>

/// How the run's processes are kept together.
enum class Isolation {
    UserNamespace,  // new user, PID (and network) namespaces: works without privileges
    PidNamespace,   // new PID (and network) namespaces, for root where user namespaces are off
    Subreaper       // tarvo-run adopts every orphan and sweeps them at the end
};

/// How the program ended, as the kernel told.
struct ProgramEnd {
    int waitStatus = 0;
    double cpuSeconds = 0;
};

/// What the program uses now, as the kernel counts it.
struct Usage {
    long residentKilobytes = 0;  // anonymous memory in RAM
    long dataKilobytes = 0;      // heap and private mappings
    long long bytesWritten = 0;  // by write calls of every kind
};

/// The program in its own process tree, which ends as a whole; one
/// implementation a platform (sandbox-linux.cpp).
class Sandbox {
public:
    /// Starts the program; launch runs in its process after the limits are
    /// set and must exec or _exit. False with a message when nothing could start.
    bool start(const Limits& limits, const std::function<void()>& launch, std::string& problem);
    Isolation isolation() const { return _isolation; }
    /// Whether the program can reach a network.
    bool networkReachable() const { return _networkReachable; }
    /// A descriptor that becomes readable when the program may have ended.
    int endFd() const { return _endFd; }
    /// True once the program has ended, with how; never waits.
    bool programEnded(ProgramEnd& end);
    /// Sends a signal to the program itself.
    void signalProgram(int signal);
    /// Ends every process of the run and waits until they are gone.
    void endAll();
    /// The program's memory and bytes written, as the kernel counts them now; false when gone.
    bool sample(Usage& usage) const;
    /// How many processes the run has now.
    long processCount() const;
    ~Sandbox();

private:
    Isolation _isolation = Isolation::Subreaper;
    bool _networkReachable = true;
    pid_t _child = -1;    // the namespace's init, or the program itself
    pid_t _program = -1;  // the program, as tarvo-run sees it
    int _programFd = -1;  // a pidfd for the program
    int _endFd = -1;      // the init's report pipe, or a pidfd of the program
    bool _ended = false;
    bool _reaped = false;
    ProgramEnd _end;
};

/// The kernel's bound on a process's allocations under --memory, above the
/// use that ends the run, so that the measured use ends it first.
inline long dataLimitMegabytes(const Limits& limits) { return limits.memoryMegabytes * 2 + 512; }

#endif
