#ifndef TARVO_CONTAINERS_QUEUE_H
#define TARVO_CONTAINERS_QUEUE_H

/// \file
/// Queue, a first-in-first-out collection.

#include "private/vectorclass.h"

/// A first-in-first-out queue of values, kept in a growing ring buffer.
/// \example_of{containers,Queue}
template <typename ValueType>
class Queue {
public:
    /// An empty queue with a ring of 10 slots.
    /// \example_of{containers,Queue}
    Queue();
    ~Queue();

    /// Adds value at the back.
    /// \example_of{containers,Queue}
    void enqueue(ValueType value);
    /// Removes the front element and returns it.
    /// \example_of{containers,Queue}
    /// \fails_with{msg_dequeue_empty}
    ValueType dequeue();
    /// Whether the queue holds no elements.
    /// \example_of{containers,Queue}
    bool isEmpty() const;
    /// Removes every element and goes back to a ring of 10 slots.
    /// \example_of{containers,Queue}
    void clear();

private:
    static constexpr int kInitialCapacity = 10;

    Vector<ValueType> ring;
    int count;
    int capacity;
    int head;
    int tail;

    void expandRingBufferCapacity();

    /// Test-only access to the ring; defined by the container tests.
    friend struct ContainerPeek;
};

#include "private/queueimpl.h"

#endif
