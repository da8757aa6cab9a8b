// Runs the naming of a failure's places in a child process on a fresh stack,
// with a deadline, and reads back what it wrote.
#include "failureplaces.h"

#include "os/oscrash.h"
#include "placenames.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern "C" {
// Present only when the program was linked with a sanitizer's run-time.
__attribute__((weak)) void __asan_init();
__attribute__((weak)) void __tsan_init();
__attribute__((weak)) void __ubsan_handle_builtin_unreachable(void*);
}

namespace {

constexpr int kNamingMilliseconds = 5000;
constexpr size_t kChildStackSize = 16 << 20;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the child does; it reads its own copy, made by the fork. A signal's
// context is walked in the child.
struct NamingJob {
    const CallChain* chain;
    void* signalContext;
    int fd;
    bool textOnly;
};
thread_local NamingJob job;
thread_local ucontext_t childContext;

// Runs on a stack AddressSanitizer does not know of: its step before _exit
// would only warn.
[[noreturn]] __attribute__((no_sanitize("address"))) void runJob() {
    if (job.signalContext != nullptr) {
        static CallChain walked;
        takeSignalChain(walked, job.signalContext);
        job.chain = &walked;
    }
    const std::vector<ShownPlace> places = namePlaces(*job.chain);
    std::string out = placesText(places);
    if (!job.textOnly) {
        out += '\0';
        for (const std::string& record : placeRecords(places)) out += record + '\n';
    }
    os::writeAll(job.fd, out.data(), out.size());
    _exit(0);
}

[[noreturn]] void childMain() {
    for (int signal : kFatalSignals) std::signal(signal, SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    alarm(kNamingMilliseconds / 1000 + 5);
    // Nothing but the places reaches the program's output.
    const int out = fcntl(job.fd, F_DUPFD_CLOEXEC, 3);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (out < 0 || nowhere < 0) _exit(1);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    job.fd = out;
    // A stack of its own: the failing thread's may be used up.
    void* stack =
        mmap(nullptr, kChildStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack != MAP_FAILED && getcontext(&childContext) == 0) {
        childContext.uc_stack.ss_sp = stack;
        childContext.uc_stack.ss_size = kChildStackSize;
        childContext.uc_link = nullptr;
        makecontext(&childContext, runJob, 0);
        setcontext(&childContext);
    }
    runJob();
}

long long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until readFd reaches end of file or the deadline passes; each chunk read goes to
// keep (when given). Answers whether the end came in time.
bool readUntilEnd(int readFd, std::string* keep) {
    const long long deadline = nowMilliseconds() + kNamingMilliseconds;
    char buffer[4096];
    while (true) {
        const long long left = deadline - nowMilliseconds();
        if (left <= 0) return false;
        pollfd wait{readFd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(readFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (keep != nullptr) keep->append(buffer, static_cast<size_t>(n));
    }
}

void endChild(pid_t child, bool finished) {
    if (!finished) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

FailurePlaces describe(const CallChain* chain, void* signalContext) {
    FailurePlaces places;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return places;
    job = {chain, signalContext, channel[1], false};
    const pid_t child = signalContext != nullptr ? _Fork() : fork();
    if (child == 0) childMain();
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return places;
    }
    std::string out;
    const bool finished = readUntilEnd(channel[0], &out);
    close(channel[0]);
    endChild(child, finished);
    const size_t end = out.find('\0');
    if (!finished || end == std::string::npos) return places;
    places.text = out.substr(0, end);
    for (size_t at = end + 1; at < out.size();) {
        const size_t newline = out.find('\n', at);
        if (newline == std::string::npos) break;
        places.records.push_back(out.substr(at, newline - at));
        at = newline + 1;
    }
    return places;
}

}  // namespace

FailurePlaces describeChain(const CallChain& chain) { return describe(&chain, nullptr); }

FailurePlaces describeSignal(void* context) { return describe(nullptr, context); }

void writePlacesFromSignal(void* context, int fd) {
    int done[2];
    if (pipe(done) != 0) return;
    job = {nullptr, context, fd, true};
    const pid_t child = _Fork();
    if (child == 0) {
        close(done[0]);
        childMain();
    }
    close(done[1]);
    if (child > 0) endChild(child, readUntilEnd(done[0], nullptr));
    close(done[0]);
}

bool sanitizerRuntimePresent() {
#ifdef TARVO_CRASH_HANDLER_UNDER_SANITIZERS
    return false;
#endif
    return &__asan_init != nullptr || &__tsan_init != nullptr || &__ubsan_handle_builtin_unreachable != nullptr;
}
