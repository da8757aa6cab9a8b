// What every container shares: copies are deep and independent, assignment
// replaces the old contents, and clear empties the container for reuse.
#include "containerpeek.h"
#include "map.h"
#include "queue.h"
#include "set.h"
#include "stack.h"
#include "vector.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// Per container: how to add a value, take every value out in the order they
// went in (values are added in ascending order, so sorted containers agree),
// whether it is empty, and its slot count right after clear (-1 where it keeps no slots).
template <typename C>
struct Ops;

template <>
struct Ops<Vector<std::string>> {
    static bool empty(const Vector<std::string>& c) { return c.size() == 0; }
    static void add(Vector<std::string>& c, const std::string& v) { c.add(v); }
    // Copies the elements and leaves the container as it was, unlike the Stack and Queue versions,
    // which empty it.
    static Values takeAll(Vector<std::string>& c) { return Values(c.begin(), c.end()); }
    static int slots(const Vector<std::string>& c) { return ContainerPeek::capacity(c); }
    static constexpr int kSlotsAfterClear = 100;
};

template <>
struct Ops<Stack<std::string>> {
    static bool empty(const Stack<std::string>& c) { return c.isEmpty(); }
    static void add(Stack<std::string>& c, const std::string& v) { c.push(v); }
    // Popping gives the last value first, so a, b, c comes out as c, b, a and is reversed to match
    // the order of adding. The stack is empty afterwards.
    static Values takeAll(Stack<std::string>& c) {
        Values values;
        while (!c.isEmpty()) values.push_back(c.pop());
        std::reverse(values.begin(), values.end());
        return values;
    }
    static int slots(const Stack<std::string>& c) { return ContainerPeek::capacity(c); }
    static constexpr int kSlotsAfterClear = 100;
};

template <>
struct Ops<Queue<std::string>> {
    static bool empty(const Queue<std::string>& c) { return c.isEmpty(); }
    static void add(Queue<std::string>& c, const std::string& v) { c.enqueue(v); }
    // Dequeuing already gives the order of adding, so nothing is reversed; the queue is empty
    // afterwards.
    static Values takeAll(Queue<std::string>& c) {
        Values values;
        while (!c.isEmpty()) values.push_back(c.dequeue());
        return values;
    }
    static int slots(const Queue<std::string>& c) { return ContainerPeek::capacity(c); }
    static constexpr int kSlotsAfterClear = 10;
};

template <>
struct Ops<Set<std::string>> {
    static bool empty(const Set<std::string>& c) { return c.size() == 0; }
    static void add(Set<std::string>& c, const std::string& v) { c.add(v); }
    static Values takeAll(Set<std::string>& c) { return Values(c.begin(), c.end()); }
    static int slots(const Set<std::string>&) { return -1; }
    // Equal to what slots returns, so the slot check in the clear test holds trivially for a
    // container without slots.
    static constexpr int kSlotsAfterClear = -1;
};

// A map's entries show as "key=value", so a copy that shares or loses values shows too.
template <>
struct Ops<Map<std::string, std::string>> {
    static bool empty(const Map<std::string, std::string>& c) { return c.size() == 0; }
    // The value is derived from the key, so "a" is stored with "a!" and shows as "a=a!"; an entry
    // paired with the wrong value would stand out.
    static void add(Map<std::string, std::string>& c, const std::string& v) { c.put(v, v + "!"); }
    static Values takeAll(Map<std::string, std::string>& c) {
        Values values;
        for (const std::string& key : c) values.push_back(key + "=" + c.get(key));
        return values;
    }
    static int slots(const Map<std::string, std::string>&) { return -1; }
    static constexpr int kSlotsAfterClear = -1;
};

template <typename C>
class ContainerCopyAndClear : public ::testing::Test {
protected:
    // Adds the values in the order given. Callers pass them ascending, because Set and Map hand
    // them back sorted whatever the order of adding.
    static C of(const Values& values) {
        C c;
        for (const std::string& v : values) Ops<C>::add(c, v);
        return c;
    }
    // Takes a non-const reference because a Stack or Queue is emptied by it; a second call on the
    // same one would return nothing.
    static Values contents(C& c) { return Ops<C>::takeAll(c); }
};

// What takeAll shows of a container holding values.
template <typename C>
Values shown(const Values& values) {
    return values;
}
// Must render entries exactly as takeAll of the Map does: {"a"} becomes {"a=a!"}.
template <>
Values shown<Map<std::string, std::string>>(const Values& values) {
    Values entries;
    for (const std::string& v : values) entries.push_back(v + "=" + v + "!");
    return entries;
}

using Containers = ::testing::Types<Vector<std::string>, Stack<std::string>, Queue<std::string>, Set<std::string>,
                                    Map<std::string, std::string>>;
TYPED_TEST_SUITE(ContainerCopyAndClear, Containers);

TYPED_TEST(ContainerCopyAndClear, CopyIsIndependentOfItsSource) {
    TypeParam source = TestFixture::of({"a", "b"});
    TypeParam copy(source);
    // Both sides grow after the copy, each by a different value, so storage shared in either
    // direction would show up in one of the two checks.
    Ops<TypeParam>::add(copy, "c");
    Ops<TypeParam>::add(source, "d");
    EXPECT_EQ(TestFixture::contents(copy), shown<TypeParam>({"a", "b", "c"}));
    EXPECT_EQ(TestFixture::contents(source), shown<TypeParam>({"a", "b", "d"}));
}

TYPED_TEST(ContainerCopyAndClear, CopyOutlivesItsSource) {
    // A string of 100 characters is too long for the usual in-object buffer and lives on the heap,
    // so a copy that merely shared it would be left with freed memory after the delete.
    auto* source = new TypeParam(TestFixture::of({"a", std::string(100, 'b')}));
    TypeParam copy(*source);
    delete source;
    EXPECT_EQ(TestFixture::contents(copy), shown<TypeParam>({"a", std::string(100, 'b')}));
}

TYPED_TEST(ContainerCopyAndClear, AssignmentReplacesTheOldContents) {
    TypeParam source = TestFixture::of({"b", "c"});
    // The old values lie on both sides of the new ones, a before b and z after c, so leftovers
    // would show at either end of a sorted container.
    TypeParam target = TestFixture::of({"a", "z"});
    target = source;
    Ops<TypeParam>::add(target, "d");
    EXPECT_EQ(TestFixture::contents(target), shown<TypeParam>({"b", "c", "d"}));
    EXPECT_EQ(TestFixture::contents(source), shown<TypeParam>({"b", "c"}));
}

TYPED_TEST(ContainerCopyAndClear, SelfAssignmentKeepsTheContents) {
    TypeParam c = TestFixture::of({"a", "b"});
    // The reference makes this a self-assignment without spelling out c = c, which compilers may
    // warn about. An assignment that freed its own contents before copying would lose them here.
    TypeParam& alias = c;
    c = alias;
    EXPECT_EQ(TestFixture::contents(c), shown<TypeParam>({"a", "b"}));
}

TYPED_TEST(ContainerCopyAndClear, ClearEmptiesTheContainerForReuse) {
    Values many;
    // Starting at 1000 keeps every number at four digits, so k1000 to k1299 sort as text in the
    // order they are added. 300 values are also more than the slot counts expected after clear.
    for (int i = 0; i < 300; i++) many.push_back("k" + std::to_string(1000 + i));
    TypeParam c = TestFixture::of(many);
    c.clear();
    EXPECT_TRUE(Ops<TypeParam>::empty(c));
    EXPECT_EQ(Ops<TypeParam>::slots(c), Ops<TypeParam>::kSlotsAfterClear);
    // The contents are read from a copy, which also checks that a cleared container can be copied;
    // c itself stays untouched for the reuse below.
    TypeParam empty = c;
    EXPECT_EQ(TestFixture::contents(empty), Values{});
    Ops<TypeParam>::add(c, "b");
    Ops<TypeParam>::add(c, "c");
    EXPECT_EQ(TestFixture::contents(c), shown<TypeParam>({"b", "c"}));
    // Vector, Set and Map still hold b and c at this point. The second clear runs on an empty
    // container for every type, which must do no harm.
    c.clear();
    c.clear();
    EXPECT_EQ(TestFixture::contents(c), Values{});
}

}  // namespace
