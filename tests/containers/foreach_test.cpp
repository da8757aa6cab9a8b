// map.h comes first here on purpose: the standard stream headers must still
// compile after the traversal macros exist.
#include "map.h"
#include "set.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A foreach inside a foreach shadows the outer loop's traversal state, as it must.
#pragma GCC diagnostic ignored "-Wshadow"

namespace {

// The keys go in unsorted, so visiting them in order is the map's doing. The size is read before
// each put, so delta gets 0, alpha 1, charlie 2 and bravo 3.
Map<std::string, int> sampleMap() {
    Map<std::string, int> m;
    for (const char* k : {"delta", "alpha", "charlie", "bravo"}) m.put(k, static_cast<int>(m.size()));
    return m;
}

/// A traversable collection with only ==, * and prefix ++ on its iterator,
/// counting how many copies of it are alive.
class CountedList {
public:
    static int alive;

    class iterator {
    public:
        // Points into the list it came from, so it is valid only while that list lives.
        iterator(const std::vector<int>* list, size_t at) : items(list), index(at) {}
        int operator*() const { return (*items)[index]; }
        iterator& operator++() {
            ++index;
            return *this;
        }
        // Compares positions only; the two iterators must come from the same list.
        bool operator==(const iterator& rhs) const { return index == rhs.index; }

    private:
        const std::vector<int>* items;
        size_t index;
    };

    explicit CountedList(std::vector<int> values) : items(std::move(values)) { alive++; }
    // Written out so that copies are counted: an implicit copy would skip alive++ while its
    // destructor still ran alive--. Declaring it also rules out an implicit move, so a move would
    // come through here as well.
    CountedList(const CountedList& src) : items(src.items) { alive++; }
    ~CountedList() { alive--; }
    iterator begin() const { return iterator(&items, 0); }
    iterator end() const { return iterator(&items, items.size()); }

private:
    std::vector<int> items;
};

int CountedList::alive = 0;

TEST(Foreach, VisitsMapKeysAndSetElementsInOrder) {
    std::string keys;
    // The map is a temporary, so the traversal has to keep it or a copy of it alive until the last
    // key.
    foreach (std::string key in sampleMap()) keys += key + " ";
    EXPECT_EQ(keys, "alpha bravo charlie delta ");

    Set<int> s;
    for (int x : {3, 1, 2}) s.add(x);
    std::vector<int> seen;
    foreach (int x in s) seen.push_back(x);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Foreach, AcceptsCommasInTheTypeAndTheCollection) {
    int sum = 0;
    // The preprocessor does not treat < and > as brackets, so commas inside them split macro
    // arguments. This map is empty and leaves sum at 0.
    foreach (int k in Map<int, std::pair<int, int>>()) sum += k;
    Map<std::pair<int, int>, bool> pairs;
    pairs.put({2, 1}, true);
    pairs.put({1, 2}, true);
    // Pairs sort by first and then second, so (1,2) comes before (2,1): sum goes from 0 to 1 and
    // then to 12.
    foreach (std::pair<int, int> p in pairs) sum = sum * 10 + p.first;
    EXPECT_EQ(sum, 12);
}

TEST(Foreach, EmptyCollectionNeverRunsTheBody) {
    Map<int, int> m;
    int runs = 0;
    // Adding k + 1 rather than k lets even a stray key of 0 show up in runs.
    foreach (int k in m) runs += k + 1;
    EXPECT_EQ(runs, 0);
}

TEST(Foreach, BreakAfterTheFirstElementEndsTheTraversal) {
    int visits = 0;
    // The break has to end the whole traversal; if it left only an inner loop of the macro's
    // expansion, further keys would raise visits above 1.
    foreach (std::string key in sampleMap()) {
        visits++;
        break;
    }
    EXPECT_EQ(visits, 1);
}

TEST(Foreach, ContinueMovesOnToTheNextElement) {
    std::string kept;
    int visits = 0;
    foreach (std::string key in sampleMap()) {
        visits++;
        if (key[0] == 'b' || key[0] == 'c') continue;
        kept += key;
    }
    EXPECT_EQ(visits, 4);
    EXPECT_EQ(kept, "alphadelta");
}

TEST(Foreach, EvaluatesTheCollectionExpressionOnce) {
    int evaluations = 0;
    Map<std::string, int> m = sampleMap();
    // Returns a reference to m, so evaluations counts calls of the expression and has nothing to
    // do with copies of the map.
    auto collection = [&]() -> const Map<std::string, int>& {
        evaluations++;
        return m;
    };
    int visits = 0;
    foreach (std::string key in collection()) visits += static_cast<int>(key.size() > 0);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(visits, 4);
}

TEST(Foreach, WalksASnapshotTakenAtTheStart) {
    Map<std::string, int> m = sampleMap();
    std::vector<std::string> seen;
    foreach (std::string key in m) {
        seen.push_back(key);
        // "aardvark" sorts before every sample key and clear drops them all, yet neither may alter
        // the walk. Each pass leaves only key + "!", so "delta!" remains after the last one.
        m.put("aardvark", 1);
        m.clear();
        m.put(key + "!", 2);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(m.size(), 1);
    EXPECT_TRUE(m.containsKey("delta!"));
}

TEST(Foreach, FreesTheCopyOnEveryWayOut) {
    CountedList list({1, 2, 3});
    // The one is list itself; a copy left behind by a traversal would keep the count at 2 or more
    // in the checks below.
    ASSERT_EQ(CountedList::alive, 1);

    int sum = 0;
    foreach (int x in list) sum += x;
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(CountedList::alive, 1) << "normal end";

    foreach (int x in list) {
        if (x == 2) break;
    }
    EXPECT_EQ(CountedList::alive, 1) << "break";

    EXPECT_THROW(
        {
            foreach (int x in list) {
                if (x == 2) throw std::runtime_error("stop");
}
}  // namespace
,
        std::runtime_error);
EXPECT_EQ(CountedList::alive, 1) << "exception";

// Returning from inside the body must also destroy the traversal's copy. With limit 1, the element
// 1 fails the test and 2 is returned.
auto firstAbove = [&](int limit) {
    foreach (int x in list) {
        if (x > limit) return x;
    }
    return -1;
};
EXPECT_EQ(firstAbove(1), 2);
EXPECT_EQ(CountedList::alive, 1) << "return";
}

TEST(Foreach, NestedTraversalsKeepTheirOwnState) {
    Set<int> s;
    for (int x : {1, 2, 3}) s.add(x);
    std::vector<std::string> pairs;
    // For a = 1, b = 1 is skipped, 2 gives "12" and 3 breaks. For a = 3, both 1 and 2 give pairs
    // and 3 is skipped, as it equals a. The inner break must not end the outer loop.
    foreach (int a in s) {
        foreach (int b in s) {
            if (b == a) continue;
            if (b > 2) break;
            pairs.push_back(std::to_string(a) + std::to_string(b));
        }
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"12", "21", "31", "32"}));
}

TEST(Foreach, WorksAsTheSingleStatementOfIfAndElse) {
    for (bool useMap : {true, false}) {
        std::string out;
        Set<std::string> s;
        s.add("z");
        // The braces are left out on purpose: an expansion into several statements, or one with an
        // open if of its own, would cut off the else or capture it.
        if (useMap)
            foreach (std::string key in sampleMap()) out += key[0];
        else
            foreach (std::string key in s) out += key;
        EXPECT_EQ(out, useMap ? "abcd" : "z");
    }
}

TEST(Foreach, LoopVariableIsACopy) {
    Map<std::string, int> m = sampleMap();
    // Changes only the loop's own string; the next two loops would notice an altered key by its
    // text or by a failed lookup.
    foreach (std::string key in m) key += "-changed";
    foreach (const std::string& key in m) EXPECT_EQ(key.find("changed"), std::string::npos);
    int count = 0;
    foreach (auto key in m) count += static_cast<int>(m.containsKey(key));
    EXPECT_EQ(count, 4);
}

TEST(Foreach, StreamHeadersStillWorkAfterTheMacros) {
    std::istringstream input("3 4");
    int a = 0, b = 0;
    input >> a >> b;
    EXPECT_EQ(a + b, 7);
}

}  // namespace
