// Private members of Lexicon, included inside its class body.

private:
Edge* edges;
Edge* startEdge;
int edgeCount;
int dawgWordCount;
lexicondetail::WordTable addedWords;

const Edge* findEdgeForChar(const Edge* list, char ch) const;
const Edge* traceToLastEdge(const std::string& s) const;
static int charToOrd(char ch);
static char ordToChar(unsigned ord);
void copyInternalData(const Lexicon& other);
void readBinaryFile(const std::string& filename);
void releaseGraph();

/// Test-only access to the graph; defined by the lexicon tests.
friend struct LexiconPeek;
