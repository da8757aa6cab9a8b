/*
 * Checks that a set keeps one copy of an element, walks its elements in ascending order and can be
 * iterated when empty. The order is read both with explicit iterators and with a range for, and
 * the two must agree.
 */
#include "set.h"
#include "containerpeek.h"
#include "errorexpect.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> elementsOf(const Set<std::string>& s) {
    std::vector<std::string> out;
    for (Set<std::string>::iterator it = s.begin(); !(it == s.end()); ++it) out.push_back(*it);
    return out;
}

TEST(Set, AddingAnElementTwiceKeepsOne) {
    Set<std::string> s;
    s.add("x");
    s.add("x");
    EXPECT_EQ(s.size(), 1);
    EXPECT_TRUE(s.contains("x"));
    EXPECT_FALSE(s.contains("y"));
    // The set stores its elements as map keys, with true as the value of one that is present.
    EXPECT_TRUE(ContainerPeek::map(s).get("x"));
}

TEST(Set, IteratesInAscendingOrder) {
    Set<std::string> s;
    for (const char* w : {"pear", "apple", "Zebra", "app"}) s.add(w);
    // Strings compare by character code, so the capital Z sorts before lower case, and "app" comes
    // before the longer "apple".
    EXPECT_EQ(elementsOf(s), (std::vector<std::string>{"Zebra", "app", "apple", "pear"}));
    std::vector<std::string> ranged;
    for (const auto& w : s) ranged.push_back(w);
    EXPECT_EQ(ranged, elementsOf(s));
}

TEST(Set, EmptySetBeginEqualsEnd) {
    Set<int> s;
    EXPECT_TRUE(s.begin() == s.end());
    // The message is a stack's, because the iterator peeks at a stack that is empty at the end.
    EXPECT_EQ(errorMessageOf([&] { *s.begin(); }), "peek: Attempting to peek at an empty stack");
}

}  // namespace
