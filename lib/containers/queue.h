#ifndef TARVO_CONTAINERS_QUEUE_H
#define TARVO_CONTAINERS_QUEUE_H

/// \file
/// Queue, a first-in-first-out collection.

#include "private/vectorclass.h"

/// A first-in-first-out queue of values, kept in a growing ring buffer.
template <typename ValueType>
class Queue {
public:
    /// An empty queue with a ring of 10 slots.
    Queue();
    ~Queue();

    /// Adds value at the back.
    void enqueue(ValueType value);
    /// Removes the front element and returns it.
    ValueType dequeue();
    /// Whether the queue holds no elements.
    bool isEmpty() const;
    /// Removes every element and goes back to a ring of 10 slots.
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
