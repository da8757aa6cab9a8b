/*
 * Counts the words spelled by a graph of edges held in one array, walking a sibling list only once
 * however many edges lead to it.
 */
#include "lexicongraph.h"

#include <climits>
#include <vector>

namespace lexicongraph {

namespace {

const uint64_t kUnvisited = UINT64_MAX;
const uint64_t kOnPath = UINT64_MAX - 1;
const uint64_t kTooMany = uint64_t(INT_MAX) + 1;

struct Frame {
    int list;
    int edge;
    uint64_t words;
};

}  // namespace

long long countDawgWords(const Lexicon::Edge* edges, int edgeCount, int start) {
    if (start < 0 || start >= edgeCount) return kDamaged;
    // Checking every child index up front lets the walk below index edges and listWords by it
    // without a range test. Index 0 stands for no child.
    for (int i = 0; i < edgeCount; i++) {
        if (edges[i].childIndex() >= unsigned(edgeCount)) return kDamaged;
    }
    // Depth-first over sibling lists with an explicit stack; counts are memoised per list start.
    std::vector<uint64_t> listWords(edgeCount, kUnvisited);
    std::vector<Frame> path;
    listWords[start] = kOnPath;
    path.push_back({start, start, 0});
    while (!path.empty()) {
        Frame& top = path.back();
        const Lexicon::Edge& e = edges[top.edge];
        unsigned child = e.childIndex();
        if (child != 0) {
            if (listWords[child] == kOnPath) return kDamaged;
            if (listWords[child] == kUnvisited) {
                listWords[child] = kOnPath;
                // The edge is not advanced, so it is looked at again once the child's count is
                // known. push_back may move the frames, so top must not be used after it.
                path.push_back({int(child), int(child), 0});
                continue;
            }
            top.words += listWords[child];
        }
        if (e.endsWord()) top.words++;
        // The cap keeps sums far from wrapping and a finished count from equalling kOnPath or
        // kUnvisited.
        if (top.words > kTooMany) top.words = kTooMany;
        if (e.lastSibling()) {
            listWords[top.list] = top.words;
            path.pop_back();
        } else if (++top.edge >= edgeCount) {
            return kDamaged;
        }
    }
    return (long long)listWords[start];
}

}  // namespace lexicongraph
