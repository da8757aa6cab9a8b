#pragma once
// The standard streams as the program starts; one implementation a platform (posix/, win32/).

namespace os {

/// Makes standard output and standard error write each byte as it stands, so that a line
/// ends in "\n" on every platform; standard input keeps the platform's line endings.
void useBinaryStandardOutput();

}  // namespace os
