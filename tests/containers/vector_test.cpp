/*
 * Checks a growable array: its index errors, the shifting done by insert and remove, its capacity
 * after growth and copying, and its traversal. Tests build their vectors with vectorOf or filled,
 * act on them, then compare the elements, often as the text made by contents. ContainerPeek
 * supplies the capacity, which the public calls used here do not show. The table tests build a new
 * vector for each case, so one edit cannot affect the next.
 */
#include "vector.h"
#include "containerpeek.h"
#include "errorexpect.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Adds one value at a time, so the result has the default 100 slots and not just enough for the
// list.
Vector<int> vectorOf(std::initializer_list<int> values) {
    Vector<int> v;
    for (int x : values) v.add(x);
    return v;
}

std::string contents(const Vector<int>& v) {
    std::string text;
    for (int i = 0; i < v.size(); i++) text += (i ? "," : "") + std::to_string(v.get(i));
    return text;
}

// Each value equals its index, so a test can check any position without a second list.
Vector<int> filled(int n) {
    Vector<int> v;
    for (int i = 0; i < n; i++) v.add(i);
    return v;
}

TEST(Vector, NewVectorIsEmptyWithRoomFor100) {
    Vector<int> v;
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(ContainerPeek::capacity(v), 100);
}

// The action runs on the vector 1,2,3, so index 3 is the first one past the end.
struct MisuseCase {
    const char* name;
    std::function<void(Vector<int>&)> action;
    const char* message;
};

// Insert accepts an index equal to the size, since that appends, so its first bad index here is 4,
// while get, [] and remove already refuse 3.
TEST(Vector, BadIndicesFailWithTheirMessageAndChangeNothing) {
    const MisuseCase cases[] = {
        {"get(-1)", [](Vector<int>& v) { v.get(-1); }, "get: index out of range"},
        {"get(size)", [](Vector<int>& v) { v.get(3); }, "get: index out of range"},
        {"[-1]", [](Vector<int>& v) { v[-1]; }, "Selection index out of range"},
        {"[size]", [](Vector<int>& v) { v[3]; }, "Selection index out of range"},
        {"const [size]", [](Vector<int>& v) { static_cast<const Vector<int>&>(v)[3]; }, "Selection index out of range"},
        {"insert(-1)", [](Vector<int>& v) { v.insert(-1, 9); }, "insert: index out of range"},
        {"insert(size+1)", [](Vector<int>& v) { v.insert(4, 9); }, "insert: index out of range"},
        {"remove(-1)", [](Vector<int>& v) { v.remove(-1); }, "remove: index out of range"},
        {"remove(size)", [](Vector<int>& v) { v.remove(3); }, "remove: index out of range"},
    };
    for (const MisuseCase& c : cases) {
        Vector<int> v = vectorOf({1, 2, 3});
        EXPECT_EQ(errorMessageOf([&] { c.action(v); }), c.message) << c.name;
        EXPECT_EQ(contents(v), "1,2,3") << c.name;
    }
}

TEST(Vector, EmptyVectorRejectsIndexZero) {
    Vector<int> v;
    EXPECT_EQ(errorMessageOf([&] { v.get(0); }), "get: index out of range");
    EXPECT_EQ(errorMessageOf([&] { v[0]; }), "Selection index out of range");
    EXPECT_EQ(errorMessageOf([&] { v.remove(0); }), "remove: index out of range");
}

TEST(Vector, InsertAndRemoveShiftLaterElements) {
    struct Case {
        const char* name;
        std::function<void(Vector<int>&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"insert at size appends", [](Vector<int>& v) { v.insert(v.size(), 4); }, "1,2,3,4"},
        {"insert at 0 prepends", [](Vector<int>& v) { v.insert(0, 0); }, "0,1,2,3"},
        {"insert in middle", [](Vector<int>& v) { v.insert(1, 9); }, "1,9,2,3"},
        {"remove first", [](Vector<int>& v) { v.remove(0); }, "2,3"},
        {"remove middle", [](Vector<int>& v) { v.remove(1); }, "1,3"},
        {"remove last", [](Vector<int>& v) { v.remove(v.size() - 1); }, "1,2"},
        {"write through []", [](Vector<int>& v) { v[2] = 7; }, "1,2,7"},
    };
    for (const Case& c : cases) {
        Vector<int> v = vectorOf({1, 2, 3});
        c.edit(v);
        EXPECT_EQ(contents(v), c.expected) << c.name;
    }
}

// The element that no longer fits triggers the doubling: 100 adds still sit in 100 slots, the
// 101st makes 200 and the 201st makes 400.
TEST(Vector, CapacityDoublesOnlyWhenAnInsertFindsItFull) {
    const struct {
        int adds;
        int capacity;
    } cases[] = {{0, 100}, {100, 100}, {101, 200}, {200, 200}, {201, 400}, {401, 800}};
    for (const auto& c : cases) {
        Vector<int> v = filled(c.adds);
        EXPECT_EQ(ContainerPeek::capacity(v), c.capacity) << c.adds << " adds";
        ASSERT_EQ(v.size(), c.adds);
        for (int i = 0; i < c.adds; i++) ASSERT_EQ(v.get(i), i) << c.adds << " adds";
    }
}

// Insert makes room before it checks the index. With 100 elements in 100 slots, index 101 is
// refused, yet the capacity is already 200. Swapping those two steps would fail this test, though
// the elements would be the same.
TEST(Vector, FailedInsertIntoFullVectorHasAlreadyGrown) {
    Vector<int> v = filled(100);
    EXPECT_EQ(errorMessageOf([&] { v.insert(101, 0); }), "insert: index out of range");
    EXPECT_EQ(ContainerPeek::capacity(v), 200);
    EXPECT_EQ(v.size(), 100);
    EXPECT_EQ(v.get(99), 99);
}

// Copies are sized by the source's count and not by its capacity: 250 elements sit in 400 slots,
// but their copy gets 350.
TEST(Vector, CopyReserves100SlotsBeyondTheSourceCount) {
    const struct {
        int count;
        int capacity;
    } cases[] = {{0, 100}, {3, 103}, {250, 350}};
    for (const auto& c : cases) {
        Vector<int> src = filled(c.count);
        Vector<int> copy(src);
        EXPECT_EQ(ContainerPeek::capacity(copy), c.capacity) << c.count;
        // Starts with 800 slots, so a capacity of 103 after assigning 3 elements shows that the
        // old storage was replaced, not reused.
        Vector<int> assigned = filled(500);
        assigned = src;
        EXPECT_EQ(ContainerPeek::capacity(assigned), c.capacity) << c.count;
        EXPECT_EQ(contents(copy), contents(src));
        EXPECT_EQ(contents(assigned), contents(src));
    }
}

// An assignment that really copied would leave 150 + 100 = 250 slots, so the 200 shows that it
// returned early.
TEST(Vector, SelfAssignmentChangesNothing) {
    Vector<int> v = filled(150);
    Vector<int>& alias = v;
    v = alias;
    EXPECT_EQ(ContainerPeek::capacity(v), 200);
    EXPECT_EQ(v.size(), 150);
    EXPECT_EQ(v.get(149), 149);
}

// Unlike the default constructor, this one reserves no spare slots, so the very next add doubles
// 10 to 20.
TEST(Vector, SizeAndValueConstructorFillsExactlyNSlots) {
    Vector<std::string> v(10, "x");
    EXPECT_EQ(v.size(), 10);
    EXPECT_EQ(ContainerPeek::capacity(v), 10);
    for (int i = 0; i < 10; i++) EXPECT_EQ(v[i], "x");
    v.add("y");
    EXPECT_EQ(ContainerPeek::capacity(v), 20);
    EXPECT_EQ(v.get(10), "y");
}

// Doubling a capacity of 0 gives 0 again, so growth needs a separate rule for this case.
TEST(Vector, ZeroSizedVectorStillGrows) {
    Vector<int> v(0, 7);
    EXPECT_EQ(v.size(), 0);
    v.add(1);
    v.add(2);
    EXPECT_EQ(contents(v), "1,2");
}

TEST(Vector, NegativeSizeIsRejected) {
    EXPECT_EQ(errorMessageOf([] { Vector<int> v(-1, 0); }), "Vector: size must not be negative");
}

TEST(Vector, GetReturnsACopy) {
    Vector<std::string> v;
    v.add("abc");
    std::string copy = v.get(0);
    copy += "d";
    EXPECT_EQ(v.get(0), "abc");
}

}  // namespace

namespace {

TEST(VectorTraversal, RangeForVisitsElementsInOrderAndCanChangeThem) {
    Vector<int> v = vectorOf({4, 5, 6});
    std::string seen;
    for (int x : v) seen += std::to_string(x);
    EXPECT_EQ(seen, "456");
    for (int& x : v) x *= 10;
    EXPECT_EQ(contents(v), "40,50,60");

    // A const vector needs its own begin and end, which this loop uses. The sum is 40 + 50 + 60.
    const Vector<int>& readOnly = v;
    int sum = 0;
    for (const int& x : readOnly) sum += x;
    EXPECT_EQ(sum, 150);
}

// One vector never had a slot and the other has a large block but no elements. In both, begin must
// equal end, so the loop body, which reports a failure, never runs.
TEST(VectorTraversal, RangeForOverEmptyAndEmptiedVectorsVisitsNothing) {
    Vector<int> zeroSized(0, 1);
    Vector<int> emptied = filled(150);
    emptied.clear();
    for (const Vector<int>* v : {&zeroSized, &emptied}) {
        for (int x : *v) ADD_FAILURE() << "visited " << x;
    }
}

// The loop's foreach must let continue and break act as in a plain for loop: "two" is skipped, and
// "four" ends the walk before it is recorded.
TEST(VectorTraversal, ForeachWalksACopyWithBreakAndContinue) {
    Vector<std::string> words;
    for (const char* w : {"one", "two", "three", "four"}) words.add(w);
    std::string seen;
    foreach (std::string w in words) {
        words.add("added");  // the traversal works on its own copy
        if (w == "two") continue;
        if (w == "four") break;
        seen += w + " ";
    }
    EXPECT_EQ(seen, "one three ");
    // The add comes before continue and break, so all four visits add a word: 4 + 4 = 8.
    EXPECT_EQ(words.size(), 8);
}

}  // namespace
