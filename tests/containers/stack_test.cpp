/*
 * Checks a stack's order, its errors when empty and the number of slots it reserves, which
 * ContainerPeek reads. Popping everything back in reverse is what shows that growth kept the
 * elements in place.
 */
#include "stack.h"
#include "containerpeek.h"
#include "errorexpect.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Stack, PopAndPeekOnEmptyStackFail) {
    Stack<int> s;
    EXPECT_EQ(errorMessageOf([&] { s.pop(); }), "pop: Attempting to pop an empty stack");
    EXPECT_EQ(errorMessageOf([&] { s.peek(); }), "peek: Attempting to peek at an empty stack");
    EXPECT_TRUE(s.isEmpty());
}

TEST(Stack, PopsInLastInFirstOutOrder) {
    Stack<int> s;
    s.push(1);
    s.push(2);
    EXPECT_EQ(s.size(), 2);
    EXPECT_EQ(s.peek(), 2);
    // Peeking must not remove the top, so the size is checked again after it.
    EXPECT_EQ(s.size(), 2);
    EXPECT_EQ(s.pop(), 2);
    EXPECT_EQ(s.pop(), 1);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(errorMessageOf([&] { s.pop(); }), "pop: Attempting to pop an empty stack");
}

TEST(Stack, OrderSurvivesGrowth) {
    Stack<std::string> s;
    for (int i = 0; i < 250; i++) s.push(std::to_string(i));
    // 400 is 100 doubled twice: 250 elements are too many for 200 slots.
    EXPECT_EQ(ContainerPeek::capacity(s), 400);
    for (int i = 249; i >= 0; i--) ASSERT_EQ(s.pop(), std::to_string(i));
    EXPECT_TRUE(s.isEmpty());
}

// Two elements plus 100 spare slots give 102, whatever the capacity of the source.
TEST(Stack, CopyReserves100SlotsBeyondTheSourceCount) {
    Stack<std::string> src;
    src.push("a");
    src.push("b");
    Stack<std::string> copy(src);
    EXPECT_EQ(ContainerPeek::capacity(copy), 102);
    EXPECT_EQ(copy.pop(), "b");
}

TEST(Stack, PoppedValueIsACopyOfTheTop) {
    Stack<std::string> s;
    s.push("kept");
    s.push("top");
    std::string top = s.pop();
    EXPECT_EQ(top, "top");
    EXPECT_EQ(s.peek(), "kept");
    // This push follows a pop, so it must land on top of "kept" and be the next to leave.
    s.push("again");
    EXPECT_EQ(s.pop(), "again");
}

}  // namespace
