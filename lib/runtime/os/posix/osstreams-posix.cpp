// POSIX streams carry bytes as they stand.
#include "os/osstreams.h"

namespace os {

void useBinaryStandardOutput() {}

}  // namespace os
