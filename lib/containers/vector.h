#ifndef TARVO_CONTAINERS_VECTOR_H
#define TARVO_CONTAINERS_VECTOR_H

/// \file
/// Vector, a growable array.

#include "private/vectorclass.h"

// The traversal words come last, once every header above has been read.
#include "private/foreachpriv.h"

#endif
