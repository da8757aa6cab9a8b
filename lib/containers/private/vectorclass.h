#ifndef TARVO_CONTAINERS_PRIVATE_VECTORCLASS_H
#define TARVO_CONTAINERS_PRIVATE_VECTORCLASS_H

// The Vector class without the traversal words, for headers that only pass
// vectors around; vector.h adds foreach.
#include "error.h"

/// A growable array of values, indexed from 0; copies are deep.
/// \headerfile vector.h "vector.h"
/// \example_of{containers,Vector}
template <typename ValueType>
class Vector {
public:
    /// An empty vector with room for 100 elements.
    /// \example_of{containers,Vector}
    Vector();
    /// A vector of n elements, each a copy of value.
    /// \example_of{containers,Vector-fill}
    /// \fails_with{msg_vector_size}
    Vector(int n, ValueType value);
    /// A deep copy of src, with room for 100 more elements.
    /// \example_of{containers,copy}
    Vector(const Vector& src);
    /// Replaces the contents by a deep copy of src.
    /// \example_of{containers,copy}
    Vector& operator=(const Vector& src);
    ~Vector();

    /// The number of elements.
    /// \example_of{containers,Vector}
    int size() const;
    /// A copy of the element at index.
    /// \example_of{containers,Vector-index}
    /// \fails_with{msg_get_range}
    ValueType get(int index) const;
    /// The element at index, for reading or writing.
    /// \example_of{containers,Vector-index}
    /// \fails_with{msg_selection_range}
    ValueType& operator[](int index);
    /// The element at index, for reading.
    /// \example_of{containers,Vector-index}
    /// \fails_with{msg_selection_range}
    const ValueType& operator[](int index) const;
    /// Inserts value before the element at index; index == size() appends.
    /// \example_of{containers,Vector}
    /// \fails_with{msg_insert_range}
    void insert(int index, ValueType value);
    /// Appends value.
    /// \example_of{containers,Vector}
    void add(ValueType value);
    /// Removes the element at index, moving later elements down.
    /// \example_of{containers,Vector-remove}
    /// \fails_with{msg_remove_range}
    void remove(int index);
    /// Removes every element and goes back to room for 100.
    /// \example_of{containers,Vector-clear}
    void clear();

    /// The first element, for range-for and foreach; changes through it change the vector.
    /// \example_of{containers,Vector-loop}
    ValueType* begin() { return elements; }
    /// Past the last element.
    /// \example_of{containers,Vector-loop}
    ValueType* end() { return elements + count; }
    /// The first element, for reading.
    /// \example_of{containers,Vector-loop}
    const ValueType* begin() const { return elements; }
    /// Past the last element, for reading.
    /// \example_of{containers,Vector-loop}
    const ValueType* end() const { return elements + count; }

#include "vectorpriv.h"
};

#include "vectorimpl.h"

#endif
