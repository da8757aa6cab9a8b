// Bodies of Queue's members, included at the end of queue.h.

#include <utility>

template <typename ValueType>
Queue<ValueType>::Queue() {
    clear();
}

template <typename ValueType>
Queue<ValueType>::~Queue() {}

template <typename ValueType>
void Queue<ValueType>::enqueue(ValueType value) {
    // Growing while one slot is still free keeps head and tail apart in a non-empty ring: ten
    // slots hold nine values, and the tenth enqueue doubles the ring first.
    if (count >= capacity - 1) expandRingBufferCapacity();
    ring[tail] = std::move(value);
    tail = (tail + 1) % capacity;
    count++;
}

template <typename ValueType>
ValueType Queue<ValueType>::dequeue() {
    if (count == 0) error("dequeue: Attempting to dequeue an empty queue");
    // The slot keeps its old value until an enqueue overwrites it or the ring is replaced.
    ValueType result = ring[head];
    head = (head + 1) % capacity;
    count--;
    return result;
}

template <typename ValueType>
bool Queue<ValueType>::isEmpty() const {
    return count == 0;
}

template <typename ValueType>
void Queue<ValueType>::clear() {
    capacity = kInitialCapacity;
    ring = Vector<ValueType>(kInitialCapacity, ValueType());
    head = 0;
    tail = 0;
    count = 0;
}

template <typename ValueType>
void Queue<ValueType>::expandRingBufferCapacity() {
    Vector<ValueType> old = ring;
    ring = Vector<ValueType>(2 * capacity, ValueType());
    // Unwraps the values in queue order with the old capacity, which is why capacity doubles last:
    // with head 7 of 10, slots 7, 8, 9, 0 land in 0, 1, 2, 3.
    for (int i = 0; i < count; i++) ring[i] = old[(head + i) % capacity];
    head = 0;
    tail = count;
    capacity *= 2;
}
