#ifndef TARVO_CONTAINERS_STACK_H
#define TARVO_CONTAINERS_STACK_H

/// \file
/// Stack, a last-in-first-out collection.

#include "private/vectorclass.h"

/// A last-in-first-out stack of values, kept in a Vector; copies are deep.
template <typename ValueType>
class Stack {
public:
    /// An empty stack.
    Stack();
    /// A deep copy of src.
    Stack(const Stack& src) = default;
    /// Replaces the contents by a deep copy of src.
    Stack& operator=(const Stack& src) = default;
    ~Stack();

    /// The number of elements.
    int size() const;
    /// Whether the stack holds no elements.
    bool isEmpty() const;
    /// Puts value on top.
    void push(ValueType value);
    /// Removes the top element and returns it.
    ValueType pop();
    /// A copy of the top element.
    ValueType peek() const;
    /// Removes every element.
    void clear();

private:
    Vector<ValueType> elements;

    /// Test-only access to the storage; defined by the container tests.
    friend struct ContainerPeek;
};

#include "private/stackimpl.h"

#endif
