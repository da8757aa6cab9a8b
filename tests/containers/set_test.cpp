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
    EXPECT_TRUE(ContainerPeek::map(s).get("x"));
}

TEST(Set, IteratesInAscendingOrder) {
    Set<std::string> s;
    for (const char* w : {"pear", "apple", "Zebra", "app"}) s.add(w);
    EXPECT_EQ(elementsOf(s), (std::vector<std::string>{"Zebra", "app", "apple", "pear"}));
    std::vector<std::string> ranged;
    for (const auto& w : s) ranged.push_back(w);
    EXPECT_EQ(ranged, elementsOf(s));
}

TEST(Set, EmptySetBeginEqualsEnd) {
    Set<int> s;
    EXPECT_TRUE(s.begin() == s.end());
    EXPECT_EQ(errorMessageOf([&] { *s.begin(); }), "peek: Attempting to peek at an empty stack");
}

TEST(Set, CopiesAreIndependent) {
    Set<std::string> src;
    src.add("a");
    Set<std::string> copy(src);
    Set<std::string> assigned;
    assigned.add("old");
    assigned = src;
    copy.add("b");
    assigned.add("c");
    EXPECT_EQ(elementsOf(src), (std::vector<std::string>{"a"}));
    EXPECT_EQ(elementsOf(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(elementsOf(assigned), (std::vector<std::string>{"a", "c"}));
}

TEST(Set, ClearRemovesEveryElement) {
    Set<int> s;
    for (int i = 0; i < 100; i++) s.add(i % 10);
    EXPECT_EQ(s.size(), 10);
    s.clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_FALSE(s.contains(3));
    EXPECT_TRUE(s.begin() == s.end());
}

}  // namespace
