/*
 * Checks the map's balanced tree from the outside and, through ContainerPeek, from the inside:
 * shapes and balance factors after insertion, iteration order, lookups, copies, and drains that
 * empty the map while visiting it. mapOf and scrambledMap build maps whose values follow from
 * their keys, so a misplaced value is noticed, and keysOf reads the keys back through the
 * iterator. The later tests make nodes from a CountingSource; such nodes must be handed back to
 * the same source by a drain, and its set of outstanding places is then expected to be empty.
 */
#include "map.h"
#include "containerpeek.h"
#include "errorexpect.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Inserts in the order given, which decides the rotations and so the shape. Each value is ten
// times its key, to show a value that ended up in the wrong node.
Map<int, int> mapOf(const std::vector<int>& keys) {
    Map<int, int> m;
    for (int k : keys) m.put(k, k * 10);
    return m;
}

// Walks with == and ++ alone and does not use !=, on a const map.
template <typename K, typename V>
std::vector<K> keysOf(const Map<K, V>& m) {
    std::vector<K> keys;
    for (typename Map<K, V>::iterator it = m.begin(); !(it == m.end()); ++it) keys.push_back(*it);
    return keys;
}

// Shapes read key:bf(left,right), where bf is the right height minus the left. Take {50, 30, 70,
// 20, 40, 35}: adding 35 leaves 50 with a left height of 3 against 1, so 40 rises to the root, 35
// passes to 30, and 50 keeps only 70, hence 50:1.
TEST(Map, InsertionRebalancesWithTheExpectedRotations) {
    const struct {
        const char* name;
        std::vector<int> keys;
        const char* shape;
    } cases[] = {
        {"single left rotation", {1, 2, 3}, "2:0(1:0,3:0)"},
        {"single right rotation", {3, 2, 1}, "2:0(1:0,3:0)"},
        {"left-right rotation", {3, 1, 2}, "2:0(1:0,3:0)"},
        {"right-left rotation", {1, 3, 2}, "2:0(1:0,3:0)"},
        {"no rotation, leaning left", {50, 30, 70, 20}, "50:-1(30:-1(20:0,-),70:0)"},
        {"left-right, grandchild leaned left", {50, 30, 70, 20, 40, 35}, "40:0(30:0(20:0,35:0),50:1(-,70:0))"},
        {"left-right, grandchild leaned right", {50, 30, 70, 20, 40, 45}, "40:0(30:-1(20:0,-),50:0(45:0,70:0))"},
        {"right-left, grandchild leaned left", {30, 20, 50, 40, 60, 35}, "40:0(30:0(20:0,35:0),50:1(-,60:0))"},
        {"right-left, grandchild leaned right", {30, 20, 50, 40, 60, 45}, "40:0(30:-1(20:0,-),50:0(45:0,60:0))"},
        {"rotation below the root", {10, 5, 20, 30, 40}, "10:1(5:0,30:0(20:0,40:0))"},
    };
    for (const auto& c : cases) {
        Map<int, int> m = mapOf(c.keys);
        EXPECT_EQ(ContainerPeek::shape(m), c.shape) << c.name;
        EXPECT_EQ(m.size(), static_cast<int>(c.keys.size())) << c.name;
        for (int k : c.keys) EXPECT_EQ(m.get(k), k * 10) << c.name << " key " << k;
    }
}

TEST(Map, StringKeysABCRotateToBAtTheRoot) {
    Map<std::string, int> m;
    for (const char* k : {"a", "b", "c"}) m.put(k, 1);
    EXPECT_EQ(ContainerPeek::shape(m), "b:0(a:0,c:0)");
}

TEST(Map, AscendingKeysKeepTheTreeBalanced) {
    Map<int, int> m;
    for (int k = 1; k <= 1000; k++) m.put(k, k);
    EXPECT_EQ(m.size(), 1000);
    // Ten is the least possible height: nine levels hold at most 511 nodes, ten hold 1023.
    EXPECT_EQ(ContainerPeek::checkedHeight(m), 10);
}

TEST(Map, ScrambledKeysKeepEveryBalanceFactorExact) {
    // 7919 is prime to 5003, so the 5000 keys are distinct; std::map says which.
    Map<int, int> m;
    std::map<int, int> reference;
    for (int i = 0; i < 5000; i++) {
        m.put((i * 7919) % 5003, i);
        reference[(i * 7919) % 5003] = i;
    }
    std::vector<int> expected;
    for (const auto& entry : reference) expected.push_back(entry.first);
    ASSERT_EQ(expected.size(), 5000u);
    EXPECT_EQ(m.size(), 5000);
    int height = ContainerPeek::checkedHeight(m);
    // checkedHeight gives -1 when a balance factor is wrong, so this check has to accompany the
    // upper bound, which -1 would pass.
    EXPECT_GT(height, 0);
    // A balanced tree of height 18 needs at least 6764 nodes, so 5000 keys reach 17 at most and
    // the bound leaves one level to spare.
    EXPECT_LE(height, 18);
    EXPECT_EQ(keysOf(m), expected);
    for (const auto& entry : reference) ASSERT_EQ(m.get(entry.first), entry.second) << entry.first;
}

TEST(Map, LeftRepairWithBalancedChildRotatesOnce) {
    Map<int, int> m = mapOf({4, 2, 5, 1, 3});
    // A reference to the map's own root pointer, so edits through it change the tree. The starting
    // tree is 4 with children 2 and 5, and 2 has children 1 and 3.
    auto& root = ContainerPeek::root(m);
    // The node cut off stays in the map's storage and is freed with it.
    root->right = nullptr;
    // Set by hand to match the cut: the left height is 2 and the right is 0. The left child has bf
    // 0, which an insertion cannot leave under a node that needs repair. One rotation lifts 2, and
    // 4 takes over 3.
    root->bf = -2;
    ContainerPeek::fixLeftImbalance(m);
    EXPECT_EQ(ContainerPeek::shape(m), "2:1(1:0,4:-1(3:0,-))");
}

TEST(Map, RightRepairWithBalancedChildRotatesOnce) {
    Map<int, int> m = mapOf({2, 1, 4, 3, 5});
    auto& root = ContainerPeek::root(m);
    // The node cut off stays in the map's storage and is freed with it.
    root->left = nullptr;
    // The mirror image: 2 has lost its left child, and its right child 4 is level. One rotation
    // lifts 4, and 2 takes over 3.
    root->bf = 2;
    ContainerPeek::fixRightImbalance(m);
    EXPECT_EQ(ContainerPeek::shape(m), "4:-1(2:1(-,3:0),5:0)");
}

TEST(Map, PutOnExistingKeyReplacesValueAndKeepsSize) {
    Map<std::string, int> m;
    m.put("k", 1);
    m.put("k", 2);
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.get("k"), 2);
}

TEST(Map, GetOnAbsentKeyReturnsDefaultWithoutInserting) {
    Map<std::string, int> ints;
    Map<std::string, bool> bools;
    Map<std::string, int*> pointers;
    Map<std::string, std::string> strings;
    ints.put("x", 5);
    // An absent key yields the value type's default: 0, false, a null pointer or an empty string.
    // The size checks then show that asking did not add the key.
    EXPECT_EQ(ints.get("y"), 0);
    EXPECT_FALSE(bools.get("y"));
    EXPECT_EQ(pointers.get("y"), nullptr);
    EXPECT_EQ(strings.get("y"), "");
    EXPECT_EQ(ints.size(), 1);
    EXPECT_EQ(bools.size(), 0);
    EXPECT_FALSE(ints.containsKey("y"));
    EXPECT_TRUE(ints.containsKey("x"));
}

TEST(Map, SubscriptInsertsAbsentKeyWithDefaultValue) {
    Map<std::string, int> m;
    m.put("a", 1);
    // Merely reading through the subscript inserts the key, so the size is 2 before anything is
    // assigned to "b".
    EXPECT_EQ(m["b"], 0);
    EXPECT_EQ(m.size(), 2);
    m["b"] += 7;
    m["a"] = 3;
    EXPECT_EQ(m.get("b"), 7);
    EXPECT_EQ(m.get("a"), 3);
    EXPECT_EQ(m.size(), 2);
}

TEST(Map, SubscriptSlotStaysValidAcrossRebalancing) {
    Map<int, int> m;
    // The value is written through the reference after the insertion has rebalanced the tree. At k
    // = 3 the rotation moves 2 to the root, and the 6 must still land in the node of 3.
    for (int k = 1; k <= 200; k++) m[k] = k * 2;
    for (int k = 1; k <= 200; k++) ASSERT_EQ(m.get(k), k * 2);
    EXPECT_GT(ContainerPeek::checkedHeight(m), 0);
}

TEST(Map, IteratesStringKeysInAscendingByteOrder) {
    Map<std::string, int> m;
    // Bytes must compare as unsigned: as a negative char, \xe9 would sort ahead of the letters
    // instead of last. A prefix comes before its extensions, as in a, ab, abc.
    for (const char* k : {"b", "ab", "a", "B", "", "abc", "\xe9", "Z"}) m.put(k, 0);
    std::vector<std::string> expected = {"", "B", "Z", "a", "ab", "abc", "b", "\xe9"};
    EXPECT_EQ(keysOf(m), expected);
}

TEST(Map, EmptyMapBeginEqualsEnd) {
    Map<std::string, int> m;
    EXPECT_TRUE(m.begin() == m.end());
    EXPECT_FALSE(m.begin() != m.end());
    EXPECT_TRUE(keysOf(m).empty());
}

TEST(Map, IteratorsOfDifferentMapsDiffer) {
    Map<int, int> a, b;
    // Both maps are empty, so both iterators are at their end; equality must still tell the maps
    // apart.
    EXPECT_FALSE(a.begin() == b.begin());
}

TEST(Map, IteratorAtEndCannotBeDereferencedOrAdvanced) {
    Map<int, int> m = mapOf({1});
    Map<int, int>::iterator it = m.begin();
    ++it;
    EXPECT_TRUE(it == m.end());
    // Past the last key both operations must raise an error, and the exact wording is checked; it
    // speaks of a stack, not of an iterator.
    EXPECT_EQ(errorMessageOf([&] { *it; }), "peek: Attempting to peek at an empty stack");
    EXPECT_EQ(errorMessageOf([&] { ++it; }), "pop: Attempting to pop an empty stack");
}

TEST(Map, IteratorCopiesWalkOnIndependently) {
    Map<int, int> m = mapOf({5, 3, 8, 1, 4, 7, 9});
    Map<int, int>::iterator it = m.begin();
    ++it;
    // The keys in order are 1, 3, 4, 5, 7, 8, 9. The copy is taken at 3; moving the original on to
    // 5 must leave it there, and the copy must then reach 4 by itself.
    Map<int, int>::iterator saved = it;
    ++it;
    ++it;
    EXPECT_EQ(*saved, 3);
    EXPECT_EQ(*it, 5);
    ++saved;
    EXPECT_EQ(*saved, 4);
    Map<int, int>::iterator assigned;
    assigned = saved;
    EXPECT_TRUE(assigned == saved);
}

TEST(Map, RangeForVisitsKeysInOrder) {
    Map<int, int> m = mapOf({3, 1, 2});
    std::vector<int> seen;
    for (auto& k : m) seen.push_back(k);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Map, MapAllVisitsEntriesInKeyOrder) {
    Map<int, int> m = mapOf({5, 3, 8, 1, 4, 7, 9, 2, 6});
    std::vector<std::pair<int, int>> seen;
    m.mapAll([&seen](const int& k, const int& v) { seen.emplace_back(k, v); });
    std::vector<std::pair<int, int>> expected;
    for (int k = 1; k <= 9; k++) expected.emplace_back(k, k * 10);
    EXPECT_EQ(seen, expected);
    Map<int, int> empty;
    empty.mapAll([](const int&, const int&) { ADD_FAILURE() << "visited an empty map"; });
}

// Keys 0..n-1 inserted in a scrambled order, with long values on the heap.
Map<int, std::string> scrambledMap(int n) {
    Map<int, std::string> m;
    for (int i = 0; i < n; i++) {
        // 7919 is a prime that divides none of the sizes used here, so every key from 0 to n-1
        // comes up exactly once. With n = 0 the loop does not run and there is no division.
        int key = (i * 7919) % n;
        m.put(key, std::string(40, 'a') + std::to_string(key));
    }
    return m;
}

TEST(Map, DrainVisitsEveryEntryInOrderAndLeavesTheMapEmpty) {
    for (int n : {0, 1, 2, 3, 10, 257, 5000}) {
        SCOPED_TRACE(n);
        Map<int, std::string> m = scrambledMap(n);
        std::vector<int> seen;
        // The callback gets the value as a non-const reference and may move it out, as this one
        // does; the drain must cope with the emptied string.
        containersdetail::QuilletMapDrain::mapAllAndClear(m, [&seen](const int& key, std::string& value) {
            EXPECT_EQ(value, std::string(40, 'a') + std::to_string(key));
            std::string taken = std::move(value);
            seen.push_back(key);
        });
        std::vector<int> expected;
        for (int i = 0; i < n; i++) expected.push_back(i);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(m.size(), 0);
        EXPECT_TRUE(m.begin() == m.end());
        // A drained map must accept new entries, not just report size 0.
        m.put(1, "again");
        EXPECT_EQ(keysOf(m), std::vector<int>{1});
    }
}

TEST(Map, DrainThatThrowsPartwayStillEmptiesTheMap) {
    // Thrown on the first entry, one reached going down, one reached going
    // back up, and the last.
    for (int stopAt : {0, 1, 31, 62, 63}) {
        SCOPED_TRACE(stopAt);
        Map<int, std::string> m = scrambledMap(64);
        std::vector<int> seen;
        EXPECT_THROW(containersdetail::QuilletMapDrain::mapAllAndClear(m,
                                                                       [&seen, stopAt](const int& key, std::string&) {
                                                                           if (key == stopAt)
                                                                               throw std::runtime_error("stop");
                                                                           seen.push_back(key);
                                                                       }),
                     std::runtime_error);
        // Entries come in key order, so a throw at key 31 has let 0 to 30 through, which is 31
        // visits.
        EXPECT_EQ(static_cast<int>(seen.size()), stopAt);
        EXPECT_EQ(m.size(), 0);
        m.put(5, "five");
        EXPECT_EQ(m.get(5), "five");
    }
}

// Node storage of its own, which counts what it hands out and takes back.
struct CountingSource {
    // The places handed out and not yet returned; empty means that no node is still held.
    std::set<void*> out;
    // Counts every place ever handed out and does not go down when one is given back, so it shows
    // how many nodes were made.
    int taken = 0;
    // While set, each take throws before it allocates or counts anything. It stays set until the
    // test clears it.
    bool failNext = false;
    void* take() {
        if (failNext) throw std::bad_alloc();
        // Sized for one node of a string-to-int map, so a source can serve maps of that type only.
        void* place = ::operator new(containersdetail::QuilletMapDrain::kNodeSize<Map<std::string, int>>);
        out.insert(place);
        taken++;
        return place;
    }
    void give(void* place) {
        // Erasing yields 0 for a place that was never handed out or has already been returned.
        EXPECT_EQ(out.erase(place), 1u) << "given back storage it did not hand out";
        ::operator delete(place);
    }
};

TEST(Map, EntriesMadeFromASourceAreOrderedAndGivenBackToIt) {
    // Eleven keys, of which "m" and "c" occur twice, so nine nodes. Values are positions in the
    // list: "m" ends with 7 and "c" with 10.
    const std::vector<std::string> keys = {"m", "c", "x", "a", "e", "zz", "b", "m", "aa", "", "c"};
    CountingSource source;
    Map<std::string, int> m;
    for (std::size_t i = 0; i < keys.size(); i++) {
        // Returns a reference to the entry's value. The key is passed as a fresh copy, so the list
        // stays intact.
        containersdetail::QuilletMapDrain::entryWith(m, std::string(keys[i]), source) = static_cast<int>(i);
    }
    // Repeated keys keep their node and take the later value.
    EXPECT_EQ(source.taken, 9);
    EXPECT_EQ(m.size(), 9);
    EXPECT_EQ(m.get("m"), 7);
    EXPECT_EQ(m.get("c"), 10);
    std::vector<std::string> seen;
    // Visits the entries in order and returns their nodes to the source they came from.
    containersdetail::QuilletMapDrain::mapAllAndGive(
        m, [&seen](const std::string& key, int) { seen.push_back(key); }, source);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "aa", "b", "c", "e", "m", "x", "zz"}));
    EXPECT_TRUE(source.out.empty());
    EXPECT_EQ(m.size(), 0);

    // A node that cannot be made leaves the map as it was.
    containersdetail::QuilletMapDrain::entryWith(m, std::string("k"), source) = 1;
    source.failNext = true;
    EXPECT_THROW(containersdetail::QuilletMapDrain::entryWith(m, std::string("j"), source), std::bad_alloc);
    source.failNext = false;
    EXPECT_EQ(keysOf(m), std::vector<std::string>{"k"});
    // Returns the node of "k", which would otherwise still be outstanding in the check below.
    containersdetail::QuilletMapDrain::mapAllAndGive(
        m, [](const std::string&, int) {}, source);
    EXPECT_TRUE(source.out.empty());
}

TEST(Map, SourceDrainThatThrowsPartwayGivesBackEveryNode) {
    for (int stopAt : {0, 1, 31, 62, 63}) {
        SCOPED_TRACE(stopAt);
        CountingSource source;
        Map<std::string, int> m;
        for (int i = 0; i < 64; i++) {
            // 37 and 64 share no factor, so the keys 0 to 63 each come up once.
            int key = (i * 37) % 64;
            // Two digits, zero-padded, so that text order equals number order: 7 becomes "07" and
            // sorts before "10".
            containersdetail::QuilletMapDrain::entryWith(m, std::string(1, char('0' + key / 10)) + char('0' + key % 10),
                                                         source) = key;
        }
        int visited = 0;
        EXPECT_THROW(containersdetail::QuilletMapDrain::mapAllAndGive(
                         m,
                         [&visited, stopAt](const std::string&, int value) {
                             if (value == stopAt) throw std::runtime_error("stop");
                             // Before the throw, the n-th visit must bring value n, counted from
                             // 0, so visited ends up equal to stopAt.
                             EXPECT_EQ(value, visited);
                             visited++;
                         },
                         source),
                     std::runtime_error);
        EXPECT_EQ(visited, stopAt);
        // The nodes after the throwing entry were never visited, yet they must have gone back to
        // the source too.
        EXPECT_TRUE(source.out.empty());
        EXPECT_EQ(m.size(), 0);
    }
}

TEST(Map, SortedDetachedEntriesMakeABalancedTreeThatTakesMoreKeys) {
    using Drain = containersdetail::QuilletMapDrain;
    // 3 and 4, and 7 and 8, lie on either side of a full tree, where the least height goes up by
    // one.
    for (int n : {0, 1, 2, 3, 4, 7, 8, 100, 1000}) {
        SCOPED_TRACE(n);
        CountingSource source;
        Map<std::string, int> m;
        std::vector<Drain::Node<Map<std::string, int>>*> nodes;
        std::vector<std::string> keys;
        for (int i = 0; i < n; i++) {
            // Keys that share their first eight bytes and keys that do not.
            std::string key = (i % 2 ? "a long shared prefix " : "k") + std::to_string(10000 + i);
            keys.push_back(key);
        }
        // adoptSorted is given nodes in ascending key order, and the numbering puts the "k" keys
        // and the longer ones alternately, so they are sorted first.
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) {
            nodes.push_back(Drain::detachedEntry(&m, std::string(key), source));
            // Read after the push, the count gives the first key 1 and the i-th, from 0, i + 1, as
            // the lookups below expect.
            nodes.back()->value = static_cast<int>(nodes.size());
        }
        // Takes a function from position to node, and the number of nodes. The nodes were made
        // outside the tree and become the map's entries here.
        Drain::adoptSorted(
            m, [&nodes](int i) { return nodes[static_cast<size_t>(i)]; }, n);
        EXPECT_EQ(m.size(), n);
        EXPECT_EQ(keysOf(m), keys);
        // As low as a binary tree of n nodes can be.
        int lowest = 0;
        while ((1 << lowest) <= n) lowest++;
        // For n = 7 the loop above stops at 3, for n = 8 at 4, and for an empty map at 0, which is
        // also what checkedHeight gives for a null root.
        EXPECT_EQ(ContainerPeek::checkedHeight(m), lowest);
        for (int i = 0; i < n; i++) EXPECT_EQ(m.get(keys[static_cast<size_t>(i)]), i + 1);
        // Later entries keep the tree balanced and in order.
        for (int i = 0; i < 50; i++) Drain::entryWith(m, "m" + std::to_string(i * 7 % 50), source) = -1;
        EXPECT_NE(ContainerPeek::checkedHeight(m), -1);
        // 7 and 50 share no factor, so the loop adds 50 different keys, and no earlier key starts
        // with "m".
        EXPECT_EQ(m.size(), n + 50);
        std::vector<std::string> seen;
        Drain::mapAllAndGive(
            m, [&seen](const std::string& key, int) { seen.push_back(key); }, source);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.size(), static_cast<size_t>(n + 50));
        EXPECT_TRUE(source.out.empty());
    }
    CountingSource source;
    // An entry that never joins a map must be returned through freeDetached. The map pointer may
    // be null here.
    Drain::freeDetached(Drain::detachedEntry(static_cast<Map<std::string, int>*>(nullptr), std::string("x"), source),
                        source);
    EXPECT_TRUE(source.out.empty());
}

TEST(Map, CopiesAreDeepAndKeepTheShape) {
    // Made on the heap so that it can be deleted while the copy lives on; the copy is read again
    // after that.
    Map<int, int>* src = new Map<int, int>(mapOf({50, 30, 70, 20, 40, 35}));
    Map<int, int> copy(*src);
    EXPECT_EQ(ContainerPeek::shape(copy), ContainerPeek::shape(*src));
    copy.put(99, 1);
    // Replaces a value in the copy; the source must keep its 200, so values are not shared any
    // more than nodes are.
    copy.put(20, 0);
    EXPECT_EQ(src->size(), 6);
    EXPECT_FALSE(src->containsKey(99));
    EXPECT_EQ(src->get(20), 200);
    delete src;
    EXPECT_EQ(copy.size(), 7);
    EXPECT_EQ(copy.get(35), 350);
    EXPECT_EQ(keysOf(copy), (std::vector<int>{20, 30, 35, 40, 50, 70, 99}));
}

TEST(Map, StringKeysOfAnyLengthSortLikeStdLess) {
    // Short keys, keys with long shared stems, high bytes and embedded NULs.
    const std::string stem(20, 'k');
    std::vector<std::string> keys = {"k",
                                     "kk",
                                     std::string("k\0", 2),
                                     std::string("k\0a", 3),
                                     "\x80",
                                     "\x7f",
                                     stem,
                                     stem + "a",
                                     stem + "\xff",
                                     stem.substr(0, 16),
                                     stem.substr(0, 17),
                                     stem.substr(0, 16) + "a",
                                     stem.substr(0, 15) + "\xe9",
                                     stem + stem};
    // substr stops at the end of the stem, so lengths 20 to 22 all give the whole stem; the
    // repeated keys this makes are merged by both the map and the reference set.
    for (int i = 0; i < 200; i++) keys.push_back(stem.substr(0, static_cast<size_t>(i % 23)) + char('a' + i % 7));
    Map<std::string, int> m;
    for (const std::string& k : keys) m.put(k, 0);
    // Keys cut short keep their old bytes in their buffer, past the end.
    for (size_t length = 0; length <= 9; length++) {
        std::string cut(15, '\xff');
        // Only the first two bytes change; the remaining \xff bytes are what a shortened string
        // may keep in its buffer.
        cut.replace(0, 2, "qz");
        cut.resize(length);
        // Two neighbours that extend cut by a byte of 1 or by a NUL and a 1. A comparison that
        // ignored length, or counted bytes past the end, could confuse them with cut itself.
        for (const std::string& k : {cut + '\x01', cut + std::string("\0\x01", 2)}) {
            keys.push_back(k);
            m.put(k, 0);
        }
        // Only the longer neighbours are in the map so far, so finding cut here would mean a false
        // match.
        EXPECT_FALSE(m.containsKey(cut)) << length;
        keys.push_back(cut);
        m.put(cut, 0);
        EXPECT_TRUE(m.containsKey(cut)) << length;
    }
    // std::less on strings compares bytes as unsigned and the set drops duplicates, which gives
    // the exact sequence the map must produce.
    std::set<std::string> expected(keys.begin(), keys.end());
    EXPECT_EQ(keysOf(m), std::vector<std::string>(expected.begin(), expected.end()));
    for (const std::string& k : keys) EXPECT_TRUE(m.containsKey(k));
    EXPECT_FALSE(m.containsKey(stem + "zz"));
}

TEST(Map, MapsMadeOnOneThreadAreFreedOnAnother) {
    // Nodes outlive the thread that made them and are cleared and refilled elsewhere.
    std::vector<Map<std::string, int>> maps(4);
    std::vector<std::thread> fillers;
    for (size_t t = 0; t < maps.size(); t++) {
        // t is captured by value because the loop goes on changing it. Each thread touches only
        // its own map and the vector is not resized, so no lock is needed.
        fillers.emplace_back([&maps, t] {
            for (int round = 0; round < 50; round++) {
                maps[t].clear();
                for (int i = 0; i < 300; i++) maps[t].put("key" + std::to_string(i), i + round);
            }
        });
    }
    // Every filler must be finished before another thread reads or clears its map.
    for (std::thread& filler : fillers) filler.join();
    std::thread([&maps] {
        for (Map<std::string, int>& m : maps) {
            EXPECT_EQ(m.size(), 300);
            // The last round is number 49, so key299 ends with 299 + 49 = 348.
            EXPECT_EQ(m.get("key299"), 299 + 49);
            m.clear();
            m.put("again", 1);
        }
    }).join();
    // Read on the main thread, which neither filled nor cleared these maps; it also destroys them
    // when the test ends.
    for (Map<std::string, int>& m : maps) EXPECT_EQ(keysOf(m), std::vector<std::string>{"again"});
}

}  // namespace
