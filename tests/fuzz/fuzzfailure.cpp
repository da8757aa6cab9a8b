/*
 * Prints the message to stderr, then aborts so the process dies.
 */
#include "fuzzinput.h"

#include <cstdio>
#include <cstdlib>

void fuzzFailure(const std::string& message) {
    std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
    std::abort();
}
