#pragma once
// The running process; one implementation a platform (posix/, win32/).

namespace os {

/// The number of the running process.
long processId();

/// Removes the environment variable name, for this process and the programs it starts.
void unsetVariable(const char* name);

}  // namespace os
