/*
 * Gives the process's id and removes variables from its environment.
 */
#include "os/osprocess.h"

#include <cstdlib>
#include <unistd.h>

namespace os {

long processId() { return static_cast<long>(getpid()); }

void unsetVariable(const char* name) { unsetenv(name); }

}  // namespace os
