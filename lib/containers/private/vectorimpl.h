// Bodies of Vector's members, included at the end of vectorclass.h.

#include <utility>

template <typename ValueType>
Vector<ValueType>::Vector() : elements(new ValueType[kInitialCapacity]), capacity(kInitialCapacity), count(0) {}

template <typename ValueType>
Vector<ValueType>::Vector(int n, ValueType value) {
    if (n < 0) error("Vector: size must not be negative");
    // With n = 0 the capacity is 0 too, a case expandCapacity handles when the first element is
    // added.
    elements = new ValueType[n];
    capacity = n;
    count = n;
    for (int i = 0; i < n; i++) elements[i] = value;
}

template <typename ValueType>
Vector<ValueType>::Vector(const Vector& src) {
    // The members are still uninitialised here, which works because copyInternalData sets all
    // three without reading or freeing the old ones.
    copyInternalData(src);
}

template <typename ValueType>
Vector<ValueType>& Vector<ValueType>::operator=(const Vector& src) {
    if (this != &src) {
        // copyInternalData overwrites elements without freeing it, so the old array is remembered
        // here and deleted after the copy. Self-assignment skips all this.
        ValueType* old = elements;
        copyInternalData(src);
        delete[] old;
    }
    return *this;
}

template <typename ValueType>
Vector<ValueType>::~Vector() {
    delete[] elements;
}

template <typename ValueType>
int Vector<ValueType>::size() const {
    return count;
}

template <typename ValueType>
ValueType Vector<ValueType>::get(int index) const {
    if (index < 0 || index >= count) error("get: index out of range");
    return elements[index];
}

template <typename ValueType>
ValueType& Vector<ValueType>::operator[](int index) {
    if (index < 0 || index >= count) error("Selection index out of range");
    return elements[index];
}

template <typename ValueType>
const ValueType& Vector<ValueType>::operator[](int index) const {
    if (index < 0 || index >= count) error("Selection index out of range");
    return elements[index];
}

template <typename ValueType>
void Vector<ValueType>::insert(int index, ValueType value) {
    if (count == capacity) expandCapacity();
    if (index < 0 || index > count) error("insert: index out of range");
    // Runs from the end down so that no element is overwritten before it has moved: inserting at 1
    // among 3 elements copies slot 1 to 2 only after 2 has gone to 3.
    for (int i = count; i > index; i--) elements[i] = elements[i - 1];
    elements[index] = std::move(value);
    count++;
}

template <typename ValueType>
void Vector<ValueType>::add(ValueType value) {
    if (count == capacity) expandCapacity();
    // value is the function's own copy, so adding an element of this same vector survives the
    // reallocation above.
    elements[count++] = std::move(value);
}

template <typename ValueType>
void Vector<ValueType>::remove(int index) {
    if (index < 0 || index >= count) error("remove: index out of range");
    for (int i = index; i < count - 1; i++) elements[i] = elements[i + 1];
    // The slot past the new end keeps its last value until it is overwritten or the array is
    // deleted.
    count--;
}

template <typename ValueType>
void Vector<ValueType>::clear() {
    // Allocated before the old array is deleted, so a failed allocation leaves the vector as it
    // was.
    ValueType* fresh = new ValueType[kInitialCapacity];
    delete[] elements;
    elements = fresh;
    capacity = kInitialCapacity;
    count = 0;
}

// Doubles the room, 100 to 200 for example, and starts at 100 when the capacity is 0, where
// doubling would stay at 0. Pointers, references and iterators into the old array become invalid.
template <typename ValueType>
void Vector<ValueType>::expandCapacity() {
    int newCapacity = capacity > 0 ? 2 * capacity : kInitialCapacity;
    ValueType* fresh = new ValueType[newCapacity];
    for (int i = 0; i < count; i++) fresh[i] = elements[i];
    delete[] elements;
    elements = fresh;
    capacity = newCapacity;
}

template <typename ValueType>
void Vector<ValueType>::copyInternalData(const Vector& src) {
    int newCapacity = src.count + kInitialCapacity;
    ValueType* fresh = new ValueType[newCapacity];
    for (int i = 0; i < src.count; i++) fresh[i] = src.elements[i];
    elements = fresh;
    capacity = newCapacity;
    count = src.count;
}
