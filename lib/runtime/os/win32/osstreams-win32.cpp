// Text mode would write "\r\n" for every "\n"; input stays in text mode, so "\r\n" reads as "\n".
#include "os/osstreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace os {

void useBinaryStandardOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace os
