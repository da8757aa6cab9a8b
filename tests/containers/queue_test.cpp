/*
 * Checks a queue kept in a ring of slots, through its public calls and through the slot count and
 * head index that ContainerPeek reads. Elements in the growth tests are numbered by arrival, so
 * one lost, repeated or misplaced shows as a wrong text from drain or a wrong number from dequeue.
 */
#include "queue.h"
#include "containerpeek.h"
#include "errorexpect.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Takes the queue by reference and empties it, so the state of the filled ring has to be read
// before this call.
std::string drain(Queue<int>& q) {
    std::string text;
    while (!q.isEmpty()) text += (text.empty() ? "" : ",") + std::to_string(q.dequeue());
    return text;
}

TEST(Queue, DequeueOnEmptyQueueFails) {
    Queue<int> q;
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(ContainerPeek::capacity(q), 10);
    EXPECT_EQ(errorMessageOf([&] { q.dequeue(); }), "dequeue: Attempting to dequeue an empty queue");
    EXPECT_TRUE(q.isEmpty());
    q.enqueue(3);
    EXPECT_EQ(drain(q), "3");
}

// One slot stays free: 9 elements fit in 10 slots, and the tenth makes it 20.
TEST(Queue, RingDoublesWhenAnEnqueueWouldLeaveNoFreeSlot) {
    const struct {
        int enqueues;
        int capacity;
    } cases[] = {{9, 10}, {10, 20}, {19, 20}, {20, 40}, {39, 40}, {40, 80}, {80, 160}};
    for (const auto& c : cases) {
        Queue<int> q;
        std::string expected;
        for (int i = 1; i <= c.enqueues; i++) {
            q.enqueue(i);
            expected += (i > 1 ? "," : "") + std::to_string(i);
        }
        EXPECT_EQ(ContainerPeek::capacity(q), c.capacity) << c.enqueues;
        EXPECT_EQ(drain(q), expected) << c.enqueues;
    }
}

// Fifteen enqueues pass through ten slots, so the nine elements left, 7 to 15, wrap past the end.
// Enqueuing 16 forces growth, which must copy from the head onwards for 7 to land in slot 0.
TEST(Queue, GrowthUnrollsWrappedElementsInOrder) {
    Queue<int> q;
    for (int i = 1; i <= 8; i++) q.enqueue(i);
    for (int i = 1; i <= 6; i++) EXPECT_EQ(q.dequeue(), i);
    for (int i = 9; i <= 15; i++) q.enqueue(i);
    EXPECT_EQ(ContainerPeek::capacity(q), 10);
    q.enqueue(16);
    EXPECT_EQ(ContainerPeek::capacity(q), 20);
    EXPECT_EQ(ContainerPeek::head(q), 0);
    EXPECT_EQ(drain(q), "7,8,9,10,11,12,13,14,15,16");
}

// Each round gains one element, so the ring grows while its head moves, and 200 are left for the
// last loop.
TEST(Queue, LongInterleavedUseKeepsFifoOrder) {
    Queue<int> q;
    int next = 0, expected = 0;
    for (int round = 0; round < 200; round++) {
        for (int i = 0; i < 3; i++) q.enqueue(next++);
        for (int i = 0; i < 2; i++) ASSERT_EQ(q.dequeue(), expected++);
    }
    while (!q.isEmpty()) ASSERT_EQ(q.dequeue(), expected++);
    EXPECT_EQ(expected, next);
}

TEST(Queue, HoldsValuesNotReferences) {
    Queue<std::string> q;
    std::string original = "first";
    q.enqueue(original);
    original = "changed";
    q.enqueue("second");
    std::string out = q.dequeue();
    EXPECT_EQ(out, "first");
    out += "!";
    EXPECT_EQ(q.dequeue(), "second");
    EXPECT_TRUE(q.isEmpty());
}

}  // namespace
