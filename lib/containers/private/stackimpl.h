// Bodies of Stack's members, included at the end of stack.h.

#include <utility>

template <typename ValueType>
Stack<ValueType>::Stack() {}

template <typename ValueType>
Stack<ValueType>::~Stack() {}

template <typename ValueType>
int Stack<ValueType>::size() const {
    return elements.size();
}

template <typename ValueType>
bool Stack<ValueType>::isEmpty() const {
    return size() == 0;
}

template <typename ValueType>
void Stack<ValueType>::push(ValueType value) {
    elements.add(std::move(value));
}

template <typename ValueType>
ValueType Stack<ValueType>::pop() {
    // Must come before the index is computed, since an empty stack would give top = -1.
    if (isEmpty()) error("pop: Attempting to pop an empty stack");
    int top = size() - 1;
    ValueType result = std::move(elements[top]);
    // The top is the vector's last element, so remove shifts nothing and just lowers the count;
    // the moved-from slot is reused by a later push.
    elements.remove(top);
    return result;
}

template <typename ValueType>
ValueType Stack<ValueType>::peek() const {
    if (isEmpty()) error("peek: Attempting to peek at an empty stack");
    // Uses get, which returns a copy, so the caller holds no reference into storage that a push
    // may reallocate.
    return elements.get(size() - 1);
}

template <typename ValueType>
void Stack<ValueType>::clear() {
    elements.clear();
}
