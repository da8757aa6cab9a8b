#ifndef TARVO_TESTS_LEXICONHELPERS_H
#define TARVO_TESTS_LEXICONHELPERS_H

#include "error.h"
#include "errorexpect.h"
#include "lexicon.h"
#include <string>
#include <vector>

/// Test access to a lexicon's graph.
struct LexiconPeek {
    static int edgeCount(const Lexicon& lex) { return lex.edgeCount; }
};

/// A path for the running test under the scratch folder, with no file there yet.
std::string scratchPath(const std::string& name);

/// Writes bytes to a fresh scratch file and returns its path.
std::string writeScratchFile(const std::string& name, const std::string& bytes);

/// The 4 big-endian bytes of one edge.
std::string edgeBytes(unsigned letterOrd, bool lastSibling, bool endsWord, unsigned childIndex);

/// A graph file: "DAWG start byteCount " and the block.
std::string graphFile(int start, const std::string& block);

/// A graph file holding words (ascending, distinct, a-z), built by the graph compiler.
std::string compiledGraphFile(const std::vector<std::string>& words);

/// Every word of lex, in iteration order.
std::vector<std::string> wordsOf(const Lexicon& lex);

#endif
