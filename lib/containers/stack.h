#ifndef TARVO_CONTAINERS_STACK_H
#define TARVO_CONTAINERS_STACK_H

/// \file
/// Stack, a last-in-first-out collection.

#include "private/vectorclass.h"

/// A last-in-first-out stack of values, kept in a Vector; copies are deep.
/// \example_of{containers,Stack}
template <typename ValueType>
class Stack {
public:
    /// An empty stack.
    /// \example_of{containers,Stack}
    Stack();
    /// A deep copy of src.
    /// \example_of{containers,copy}
    Stack(const Stack& src) = default;
    /// Replaces the contents by a deep copy of src.
    /// \example_of{containers,copy}
    Stack& operator=(const Stack& src) = default;
    ~Stack();

    /// The number of elements.
    /// \example_of{containers,Stack}
    int size() const;
    /// Whether the stack holds no elements.
    /// \example_of{containers,Stack}
    bool isEmpty() const;
    /// Puts value on top.
    /// \example_of{containers,Stack}
    void push(ValueType value);
    /// Removes the top element and returns it.
    /// \example_of{containers,Stack}
    /// \fails_with{msg_pop_empty}
    ValueType pop();
    /// A copy of the top element.
    /// \example_of{containers,Stack}
    /// \fails_with{msg_peek_empty}
    ValueType peek() const;
    /// Removes every element.
    /// \example_of{containers,Stack}
    void clear();

private:
    Vector<ValueType> elements;

    /// Test-only access to the storage; defined by the container tests.
    friend struct ContainerPeek;
};

#include "private/stackimpl.h"

#endif
