#ifndef TARVO_RUNTIME_THROWSITE_H
#define TARVO_RUNTIME_THROWSITE_H

// Where exceptions were thrown: every throw records its call chain.

#include "callchain.h"

#include <exception>

/// The chain of the throw that made exception on the calling thread, or null when it is not known.
const CallChain* throwChainOf(const std::exception_ptr& exception);

#endif
