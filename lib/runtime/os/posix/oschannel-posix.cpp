/*
 * Reads one waiting packet without blocking, then shuts the reading side, and sends later packets
 * whole.
 */
#include "os/oschannel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace os {

std::string takeFirstPacket(int fd) {
    char packet[64];
    const ssize_t n = recv(fd, packet, sizeof packet, MSG_DONTWAIT);
    shutdown(fd, SHUT_RD);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return n > 0 ? std::string(packet, static_cast<size_t>(n)) : std::string();
}

void sendPacket(int fd, const std::string& bytes) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; only an interrupted send is retried.
    while (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {}
}

}  // namespace os
