// tarvo-run does not run on Windows: there is no report channel to read or write.
#include "os/oschannel.h"

namespace os {

std::string takeFirstPacket(int) { return std::string(); }

void sendPacket(int, const std::string&) {}

}  // namespace os
