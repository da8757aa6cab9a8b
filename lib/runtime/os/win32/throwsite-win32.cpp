// Throws are not followed on Windows: no chain is known for any exception.
#include "throwsite.h"

const CallChain* throwChainOf(const std::exception_ptr&) { return nullptr; }
