#ifndef TARVO_LEXICON_LEXICONGRAPH_H
#define TARVO_LEXICON_LEXICONGRAPH_H

#include "lexicon.h"
#include <cstdint>

namespace lexicongraph {

/// The value returned by countDawgWords for a graph that must not be used.
const long long kDamaged = -1;

/// The number of words spelled from the root list at start, or kDamaged when an index
/// is out of range, a reachable sibling list runs off the array, or the graph has a cycle.
/// Counts above INT_MAX are reported as INT_MAX + 1.
long long countDawgWords(const Lexicon::Edge* edges, int edgeCount, int start);

/// The host-order value of the big-endian 32-bit word at bytes.
inline uint32_t my_ntohl(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace lexicongraph

#endif
