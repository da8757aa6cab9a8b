// Finds out, before Qt starts, whether WAYLAND_DISPLAY or DISPLAY names a
// server that accepts a connection: a stale name means the terminal run.
#include "DisplayProbe-qt.h"

#include "WindowSystemChoice-qt.h"

#include <QLibraryInfo>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A remote X server that has not accepted by then counts as unreachable.
constexpr int kConnectTimeoutMs = 2000;

bool connectsToUnixSocket(const std::string& path, bool abstract) {
    sockaddr_un address{};
    // The 2 spare bytes leave room for a leading zero byte in an abstract name and a closing one
    // in a path.
    if (path.size() + 2 > sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    // Every byte within the length belongs to an abstract name, so the length must be exact:
    // "/tmp/.X11-unix/X0" has 17 characters, plus 1 for the leading zero byte and the offset of
    // sun_path.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

bool connectsToTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool connected = false;
    // A host may have several addresses, tried in turn until one connects. Each has its own time
    // limit, so three silent ones take about 6 seconds.
    for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // poll reports that the attempt has ended, not that it succeeded: a refused connection
            // wakes it too, and SO_ERROR tells them apart. A timeout counts as no connection.
            connected = poll(&waiting, 1, kConnectTimeoutMs) == 1 &&
                        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

bool waylandAnswers() {
    // This variable hands over a connection that is already open, so there is no socket to try.
    if (std::getenv("WAYLAND_SOCKET") != nullptr) return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    std::string path = name;
    // A relative name lives in the runtime directory: "wayland-0" with /run/user/1000 becomes
    // /run/user/1000/wayland-0.
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    return connectsToUnixSocket(path, false);
}

/// DISPLAY is [host]:number[.screen]; no host, "unix" or a path means the local socket.
bool xAnswers() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    const std::string name = display;
    // The last colon separates the number, so a host may contain colons itself.
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 >= name.size()) return false;
    const std::string host = name.substr(0, colon);
    // atoi stops at the dot, so ":0.1" gives display 0.
    const int number = std::atoi(name.c_str() + colon + 1);
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // The server may listen under the abstract name, the file or both; either one is enough.
        return connectsToUnixSocket(path, true) || connectsToUnixSocket(path, false);
    }
    // Here the whole text, colon and number included, is the socket's path, hence name and not
    // host.
    if (host[0] == '/') return connectsToUnixSocket(name, false);
    // X servers listen on TCP port 6000 plus the display number, so "host:10" means port 6010.
    return connectsToTcp(host, 6000 + number);
}

// A Wayland server is of no use to Qt without a platform plugin for it. Either file will do, and
// it is only looked up, not loaded.
bool waylandPluginInstalled() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms/");
    for (const char* plugin : {"libqwayland-generic.so", "libqwayland-egl.so"}) {
        struct stat info;
        if (stat((folder + QLatin1String(plugin)).toLocal8Bit().constData(), &info) == 0) return true;
    }
    return false;
}

}  // namespace

bool chooseReachableWindowSystem() {
    // The facts are passed as functions, so a slow probe costs time only if chooseWindowSystem
    // calls it.
    const WindowSystemFacts facts{[](const char* name) { return std::getenv(name) != nullptr; }, xAnswers,
                                  [] { return waylandAnswers() && waylandPluginInstalled(); }};
    const WindowSystemChoice choice = chooseWindowSystem(buildPlatform(), facts);
    // Qt reads this variable when the application object is created, so the choice must be made
    // before that. A null qtPlatform leaves the environment as it is.
    if (choice.qtPlatform != nullptr) qputenv("QT_QPA_PLATFORM", choice.qtPlatform);
    return choice.reachable;
}
