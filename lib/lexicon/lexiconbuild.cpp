/*
 * Turns a sorted word list into the packed edge array of a minimal word graph, and turns such an
 * array into file bytes. Finished sibling lists are interned from the leaves up, so equal
 * sub-graphs share one id. Lists that form the tail of another are then left out, the others are
 * laid end to end, and ids are replaced by array positions. Children must have their ids before
 * their parents are interned, and every position must be known before edges are packed.
 */
#include "lexiconbuild.h"

#include "error.h"
#include <unordered_map>

namespace lexiconbuild {

namespace {

const int kNoChild = -1;

// An edge under construction. Its child is a list id, not an array index, and since 0 is a valid
// id, kNoChild is -1.
struct EdgeSpec {
    unsigned char letterOrd;
    bool endsWord;
    int child;

    bool operator==(const EdgeSpec& rhs) const {
        return letterOrd == rhs.letterOrd && endsWord == rhs.endsWord && child == rhs.child;
    }
};

using SiblingList = std::vector<EdgeSpec>;

struct ListHash {
    std::size_t operator()(const SiblingList& list) const {
        std::size_t h = list.size();
        for (const EdgeSpec& e : list) {
            // Letter and word flag together reach at most 26 * 2 + 1 = 53, so the factor 64 keeps
            // them apart from the child id.
            std::size_t v = std::size_t(e.child + 1) * 64 + e.letterOrd * 2 + e.endsWord;
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        }
        return h;
    }
};

/// Distinct sibling lists, each with an id; children refer to lists by id.
class ListRegistry {
public:
    // Equal lists get the same id, which is also the list's index in lists.
    int intern(const SiblingList& list) {
        auto found = ids.find(list);
        if (found != ids.end()) return found->second;
        int id = int(lists.size());
        lists.push_back(list);
        ids.emplace(list, id);
        return id;
    }

    // Unlike intern, never adds a list, so asking about a tail that is no list of its own leaves
    // the registry as it was.
    int find(const SiblingList& list) const {
        auto found = ids.find(list);
        return found == ids.end() ? kNoChild : found->second;
    }

    std::vector<SiblingList> lists;

private:
    std::unordered_map<SiblingList, int, ListHash> ids;
};

/// Builds the minimal graph from sorted words, closing each node once no later word can reach it.
int buildLists(const std::vector<std::string>& words, ListRegistry& registry) {
    // open[d] holds the siblings gathered so far at depth d along the path of the latest word.
    std::vector<SiblingList> open;
    auto closeDeepest = [&]() {
        int id = registry.intern(open.back());
        open.pop_back();
        // The last edge of the list above is the one that led here, so it takes the id. At least
        // two lists must be open.
        open.back().back().child = id;
    };
    const std::string* previous = nullptr;
    for (const std::string& word : words) {
        std::size_t shared = 0;
        if (previous != nullptr) {
            if (!(*previous < word)) error("buildGraph: words must be ascending and distinct");
            while (shared < previous->size() && (*previous)[shared] == word[shared]) shared++;
        }
        while (open.size() > shared + 1) closeDeepest();
        // After "car", "cat" shares two letters, so its t joins the r in open[2]. After "car",
        // "do" shares none: the two deeper lists are closed, d joins c in open[0] and o opens a
        // new list.
        for (std::size_t d = shared; d < word.size(); d++) {
            EdgeSpec edge{static_cast<unsigned char>(word[d] - 'a' + 1), false, kNoChild};
            if (open.size() == d + 1) {
                open[d].push_back(edge);
            } else {
                open.push_back(SiblingList{edge});
            }
        }
        open.back().back().endsWord = true;
        previous = &word;
    }
    while (open.size() > 1) closeDeepest();
    return registry.intern(open.front());
}

}  // namespace

bool isGraphWord(const std::string& word) {
    if (word.empty()) return false;
    for (char ch : word) {
        if (ch < 'a' || ch > 'z') return false;
    }
    return true;
}

std::vector<Lexicon::Edge> buildGraph(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (!isGraphWord(word)) error("buildGraph: words must be non-empty and made of a to z");
    }
    // buildLists needs at least one word, as it ends by interning the first open list.
    if (words.empty()) return {};
    ListRegistry registry;
    int root = buildLists(words, registry);
    const std::vector<SiblingList>& lists = registry.lists;

    // A list that is the tail of a longer list needs no storage of its own.
    std::vector<bool> isTail(lists.size(), false);
    for (const SiblingList& list : lists) {
        for (std::size_t i = 1; i < list.size(); i++) {
            // Given the lists {a, b, c} and {b, c} with equal flags and children, the second is
            // marked here and later found at the first one's second edge.
            int tail = registry.find(SiblingList(list.begin() + i, list.end()));
            if (tail != kNoChild) isTail[tail] = true;
        }
    }

    // Root first, at index 0; parents before children (ids grow from the leaves up).
    std::vector<int> stored;
    // No edge leads back to the root list, so with the root at index 0 a child index of 0 is free
    // to mean no children.
    stored.push_back(root);
    for (int id = int(lists.size()) - 1; id >= 0; id--) {
        if (id != root && !isTail[id]) stored.push_back(id);
    }
    std::vector<int> start(lists.size(), -1);
    std::size_t total = 0;
    for (int id : stored) {
        const SiblingList& list = lists[id];
        for (std::size_t i = 0; i < list.size(); i++) {
            int tail = i == 0 ? id : registry.find(SiblingList(list.begin() + i, list.end()));
            // The first place found is kept. Every tail gets one, because the longest list that
            // contains it is itself stored.
            if (tail != kNoChild && start[tail] < 0) start[tail] = int(total + i);
        }
        total += list.size();
        // Child indices beyond 24 bits would not fit into an edge.
        if (total > kMaxEdges) return {};
    }

    std::vector<Lexicon::Edge> edges;
    edges.reserve(total);
    for (int id : stored) {
        const SiblingList& list = lists[id];
        for (std::size_t i = 0; i < list.size(); i++) {
            const EdgeSpec& e = list[i];
            unsigned child = e.child == kNoChild ? 0 : unsigned(start[e.child]);
            // A tail ends at the same edge as the list around it, so one last-sibling flag serves
            // both.
            edges.push_back(Lexicon::Edge::make(e.letterOrd, i + 1 == list.size(), e.endsWord, child));
        }
    }
    return edges;
}

// Twelve bytes of edges with the root at 0 give the header "DAWG 0 12 ", and the edges follow
// right after the last space.
std::string graphFileBytes(const std::vector<Lexicon::Edge>& edges, int start) {
    std::string bytes = "DAWG " + std::to_string(start) + " " + std::to_string(edges.size() * 4) + " ";
    for (const Lexicon::Edge& e : edges) {
        // The highest byte goes first whatever the machine's byte order: 0x01020304 is written as
        // 01 02 03 04.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((e.bits >> shift) & 0xff);
    }
    return bytes;
}

}  // namespace lexiconbuild
