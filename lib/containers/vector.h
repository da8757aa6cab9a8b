#ifndef TARVO_CONTAINERS_VECTOR_H
#define TARVO_CONTAINERS_VECTOR_H

#include "private/vectorclass.h"
#include "private/foreachpriv.h"

#endif
