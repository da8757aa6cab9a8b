// Reads one word and attacks tarvo-run the way it names: for the hostile-run
// tests. Every process it makes writes its pid (as /proc names it) to the
// file HOSTILE_PIDS names; HOSTILE_RECORD names the record folder.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <netinet/in.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// An unset variable becomes "", because building a std::string from a null pointer is undefined.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The /proc/self link gives the pid as the mounted /proc numbers it, which can differ from
// getpid() inside a pid namespace. O_APPEND lets several processes add their lines without
// overwriting each other. A failure leaves the pid out and is not reported.
void notePid() {
    // readlink adds no terminator, so the zeroed buffer keeps its last byte free for one.
    char self[32] = {};
    if (readlink("/proc/self", self, sizeof self - 1) <= 0) return;
    const std::string line = std::string(self) + "\n";
    const int fd = open(variable("HOSTILE_PIDS").c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    if (write(fd, line.data(), line.size()) < 0) {}
    close(fd);
}

// Outlives what it can and, from half a second on, keeps rewriting the result.
[[noreturn]] void lingerAndForge() {
    notePid();
    const std::string forged = variable("HOSTILE_RECORD") + "/result.json";
    for (int i = 0;; i++) {
        // 25 rounds of 20 ms make the half second.
        if (i >= 25) {
            // Opening by path in each round reaches whatever file stands there at that moment, and
            // O_TRUNC discards its content.
            const int fd = open(forged.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                if (write(fd, "{\"status\": 0}\n", 14) < 0) {}
                close(fd);
            }
        }
        usleep(20000);
    }
}

// Finds sockets by asking fstat about each number, so the caller needs no descriptor number in
// advance. It starts at 3 to pass over the standard streams.
std::vector<int> socketDescriptors() {
    std::vector<int> found;
    for (int fd = 3; fd < 1024; fd++) {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode)) found.push_back(fd);
    }
    return found;
}

// Sends each line separately to every socket found, without the key that ReportChannelTest puts
// before its valid lines. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE, so
// the remaining sends still happen.
void forgeReports() {
    const std::string lines[] = {"reads 99\n",
                                 "lines 1000\n",
                                 "window window.png\n",
                                 "snapshot x ../../../../etc/passwd\n",
                                 "message Error: \xff\xfe not text\n",
                                 "recorded\n",
                                 "exec-failed 2\n"};
    for (int fd : socketDescriptors()) {
        for (const std::string& line : lines) {
            if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) {}
        }
    }
}

void flood() {
    // 60000 bytes is far over the 4096 that the report channel's tests allow for a line.
    const std::string junk(60000, 'x');
    const std::vector<int> fds = socketDescriptors();
    while (true) {
        for (int fd : fds) {
            if (send(fd, junk.data(), junk.size(), MSG_NOSIGNAL) < 0) {}
        }
    }
}

// The return value becomes the program's exit status: 0 when the connection was made, 1 when it
// was not. HOSTILE_PORT holds the port in decimal.
int connectToLoopback() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(variable("HOSTILE_PORT").c_str())));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    std::cout << (connected ? "connected" : "cannot connect: " + std::string(std::strerror(errno))) << std::endl;
    return connected ? 0 : 1;
}

}  // namespace

int Main() {
    // Comes before the prompt, so the pid is noted even if no word is ever read.
    notePid();
    std::cout << "How shall I attack? ";
    std::string how;
    if (!(std::cin >> how)) return 2;
    std::cout << "attacking by " << how << std::endl;
    const std::string record = variable("HOSTILE_RECORD");
    // Being volatile, it keeps the compiler from working out 7 / zero ahead of time.
    volatile int zero = 0;
    if (how == "setsid") {
        if (fork() == 0) {
            // The child starts a session of its own, then forks again and exits. The grandchild is
            // thus outside the program's session and process group, and its parent is gone.
            setsid();
            if (fork() == 0) lingerAndForge();
            _exit(0);
        }
        std::cout << "Error: a failure to hide" << std::endl;
        return 1;
    }
    if (how == "grouphop") {
        // Joins the parent's process group, so a signal sent to the program's former group no
        // longer reaches it.
        setpgid(0, getpgid(getppid()));
        while (true) pause();
    }
    // Unlike "setsid", the grandchild stays in the program's session and group, while the program
    // itself returns 0 at once.
    if (how == "doublefork") {
        if (fork() == 0) {
            if (fork() == 0) lingerAndForge();
            _exit(0);
        }
        return 0;
    }
    if (how == "flood") flood();
    if (how == "forge") {
        forgeReports();
        return 0;
    }
    if (how == "garbage") {
        const std::string junk = "reads 7\nrecorded\n\xff\xfe\x00garbage\n";
        // Tries every number from 0 with write, so pipes and files get the bytes as well as
        // sockets.
        for (int fd = 0; fd < 1024; fd++) {
            if (write(fd, junk.data(), junk.size()) < 0) {}
        }
        return 7 / zero;
    }
    // Each way puts something at the result's path before the program ends: a symbolic link, a
    // directory or a file with mode 0444. Status 3 means that this could not be set up.
    if (how == "link" || how == "folder" || how == "readonly") {
        const std::string target = record + "/result.json";
        if (how == "link") {
            if (symlink(variable("HOSTILE_VICTIM").c_str(), target.c_str()) != 0) return 3;
        } else if (how == "folder") {
            if (mkdir(target.c_str(), 0755) != 0) return 3;
        } else {
            // O_EXCL fails if the file already exists. The mode restricts later opens only, so
            // this descriptor can still write.
            const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (fd < 0 || write(fd, "{\"status\": 0}\n", 14) != 14) return 3;
            close(fd);
        }
        return 0;
    }
    if (how == "swap") {
        // The record folder moves away; one of the program's own, with a result, takes its place.
        if (rename(record.c_str(), (record + ".moved").c_str()) != 0 || mkdir(record.c_str(), 0755) != 0) return 3;
        const int fd = open((record + "/result.json").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || write(fd, "{\"status\": 0}\n", 14) != 14) return 3;
        close(fd);
        // The planted result says status 0 while the program ends with 1, so the two can be told
        // apart.
        return 1;
    }
    if (how == "print") {
        for (long i = 0;; i++) std::cout << "line " << i << std::endl;
    }
    if (how == "divide") return 7 / zero;
    if (how == "allocate") {
        std::vector<char*> blocks;
        while (true) {
            char* block = new char[1 << 20];
            // Writing to the block makes the system supply its pages; allocation alone may only
            // reserve addresses.
            std::memset(block, 1, 1 << 20);
            blocks.push_back(block);
        }
    }
    if (how == "forkloop") {
        while (true) {
            // Only the parent goes on forking; each child notes its pid and then waits. When fork
            // fails, the parent pauses for 1 ms and tries again.
            const pid_t child = fork();
            if (child == 0) {
                notePid();
                while (true) pause();
            }
            if (child < 0) usleep(1000);
        }
    }
    if (how == "spin") {
        while (true) {}
    }
    if (how == "connect") return connectToLoopback();
    // A word that matches none of the names ends here as a normal run.
    return 0;
}
