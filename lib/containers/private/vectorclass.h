#ifndef TARVO_CONTAINERS_PRIVATE_VECTORCLASS_H
#define TARVO_CONTAINERS_PRIVATE_VECTORCLASS_H

// The Vector class without the traversal words, for headers that only pass
// vectors around; vector.h adds foreach.
#include "error.h"

/// A growable array of values, indexed from 0; copies are deep.
template <typename ValueType>
class Vector {
public:
    /// An empty vector with room for 100 elements.
    Vector();
    /// A vector of n elements, each a copy of value.
    Vector(int n, ValueType value);
    /// A deep copy of src, with room for 100 more elements.
    Vector(const Vector& src);
    /// Replaces the contents by a deep copy of src.
    Vector& operator=(const Vector& src);
    ~Vector();

    /// The number of elements.
    int size() const;
    /// A copy of the element at index.
    ValueType get(int index) const;
    /// The element at index, for reading or writing.
    ValueType& operator[](int index);
    /// The element at index, for reading.
    const ValueType& operator[](int index) const;
    /// Inserts value before the element at index; index == size() appends.
    void insert(int index, ValueType value);
    /// Appends value.
    void add(ValueType value);
    /// Removes the element at index, moving later elements down.
    void remove(int index);
    /// Removes every element and goes back to room for 100.
    void clear();

    /// The first element, for range-for and foreach; changes through it change the vector.
    ValueType* begin() { return elements; }
    /// Past the last element.
    ValueType* end() { return elements + count; }
    /// The first element, for reading.
    const ValueType* begin() const { return elements; }
    /// Past the last element, for reading.
    const ValueType* end() const { return elements + count; }

#include "vectorpriv.h"
};

#include "vectorimpl.h"

#endif
