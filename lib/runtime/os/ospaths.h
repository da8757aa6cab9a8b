#pragma once
// Where the program and its user live; one implementation a platform (posix/, win32/).

#include <string>

namespace os {

/// The full path of the running program's file; empty when the system does not say.
std::string executablePath();

/// The user's home folder, without a trailing separator; empty when there is none.
std::string homeFolder();

}  // namespace os
