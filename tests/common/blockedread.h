#ifndef TARVO_TESTS_BLOCKEDREAD_H
#define TARVO_TESTS_BLOCKEDREAD_H

// A handshake with a thread that is about to wait for input: its state in /proc says
// when it sleeps in read(2), so a test can act exactly then instead of after a pause.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

/// The calling thread's kernel id.
inline pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

/// Waits until thread tid of this process sleeps in read(2) on fd; false when it
/// has not within the timeout.
inline bool waitUntilBlockedInRead(pid_t tid, int fd, std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    std::ostringstream wanted;
    wanted << SYS_read << " 0x" << std::hex << fd << " ";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string syscallLine, stat;
        std::getline(std::ifstream(task + "/syscall"), syscallLine);
        std::getline(std::ifstream(task + "/stat"), stat);
        // The state follows the parenthesised command name.
        const size_t nameEnd = stat.rfind(')');
        const bool sleeping = nameEnd != std::string::npos && stat.compare(nameEnd, 4, ") S ") == 0;
        if (sleeping && syscallLine.compare(0, wanted.str().size(), wanted.str()) == 0) return true;
        std::this_thread::yield();
    }
    return false;
}

#endif
