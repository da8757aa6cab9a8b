#ifndef TARVO_LEXICON_LEXICONBUILD_H
#define TARVO_LEXICON_LEXICONBUILD_H

#include "lexicon.h"
#include <string>
#include <vector>

namespace lexiconbuild {

/// The most edges a graph can hold: child indices have 24 bits.
const std::size_t kMaxEdges = std::size_t(1) << 24;

/// Whether word is non-empty and made of the letters a to z only.
bool isGraphWord(const std::string& word);

/// The edges of the minimal word graph of words, which must be ascending, distinct graph words;
/// the root list starts at index 0. Equal sub-graphs are stored once, and a sibling list that is
/// the tail of a longer one is stored inside it. Empty when the graph would exceed kMaxEdges.
std::vector<Lexicon::Edge> buildGraph(const std::vector<std::string>& words);

/// The bytes of a binary word-graph file holding edges, with the root list at start.
std::string graphFileBytes(const std::vector<Lexicon::Edge>& edges, int start);

}  // namespace lexiconbuild

#endif
