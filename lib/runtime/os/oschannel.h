#pragma once
// The report channel that tarvo-run opens to a program (a datagram socket on POSIX);
// one implementation a platform (posix/, win32/: tarvo-run does not run there, so there is none).

#include <string>

namespace os {

/// Reads the first packet waiting on fd, closes fd's reading side and keeps fd from programs
/// started later; answers the packet, or "" when none was waiting.
std::string takeFirstPacket(int fd);

/// Sends bytes on fd as one packet; a closed channel is ignored.
void sendPacket(int fd, const std::string& bytes);

}  // namespace os
