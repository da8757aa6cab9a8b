// The console's operating-system calls on Linux: glibc's cookie streams,
// growing pipes, the next exit in the link order, and prctl.
#include "ConsoleSystem-qt.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/prctl.h>

FILE* openReadingStream(StreamRead read) {
    return fopencookie(nullptr, "r", cookie_io_functions_t{read, nullptr, nullptr, nullptr});
}

FILE* openWritingStream(StreamWrite write) {
    return fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, write, nullptr, nullptr});
}

void enlargePipe(int fd, int bytes) { fcntl(fd, F_SETPIPE_SZ, bytes); }

ExitFunction systemExit() { return reinterpret_cast<ExitFunction>(dlsym(RTLD_NEXT, "exit")); }

void forbidDumping() { prctl(PR_SET_DUMPABLE, 0); }
