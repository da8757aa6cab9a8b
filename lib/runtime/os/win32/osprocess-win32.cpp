#include "os/osprocess.h"

#include <cstdlib>
#include <string>
#include <windows.h>

namespace os {

long processId() { return static_cast<long>(GetCurrentProcessId()); }

// "NAME=" removes the variable from the C library's copy; the system's copy goes too.
void unsetVariable(const char* name) {
    _putenv((std::string(name) + "=").c_str());
    SetEnvironmentVariableA(name, nullptr);
}

}  // namespace os
