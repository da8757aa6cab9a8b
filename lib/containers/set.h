#ifndef TARVO_CONTAINERS_SET_H
#define TARVO_CONTAINERS_SET_H

/// \file
/// Set, an ordered set of values.

#include "map.h"

/// An ordered set of values, kept as the keys of a Map; copies are deep.
/// \example_of{containers,Set}
template <typename ValueType>
class Set {
public:
    class iterator;

    /// An empty set.
    /// \example_of{containers,Set}
    Set();
    /// A deep copy of src.
    /// \example_of{containers,copy}
    Set(const Set& src) = default;
    /// Replaces the contents by a deep copy of src.
    /// \example_of{containers,copy}
    Set& operator=(const Set& src) = default;
    ~Set();

    /// The number of elements.
    /// \example_of{containers,Set}
    int size() const;
    /// Whether v is an element.
    /// \example_of{containers,Set}
    bool contains(const ValueType& v) const;
    /// Adds v; adding an element already present changes nothing.
    /// \example_of{containers,Set}
    void add(const ValueType& v);
    /// Removes every element.
    /// \example_of{containers,Set}
    void clear();

    /// An iterator at the smallest element.
    /// \example_of{containers,Set}
    iterator begin() const;
    /// The iterator past the largest element.
    /// \example_of{containers,Set}
    iterator end() const;

#include "private/setpriv.h"
};

/// An input iterator over a set's elements in ascending order.
/// \example_of{containers,Set}
template <typename ValueType>
class Set<ValueType>::iterator {
public:
    /// Input iterator: one pass, reading only.
    using iterator_category = std::input_iterator_tag;
    /// The type of the values visited.
    using value_type = ValueType;
    /// The distance type, unused by the traversal.
    using difference_type = std::ptrdiff_t;
    /// A pointer to a visited value.
    using pointer = const ValueType*;
    /// What dereferencing yields.
    using reference = const ValueType&;

    /// An iterator over no set.
    iterator() {}
    /// Whether both iterators are over the same set and at the same step.
    /// \example_of{containers,Set}
    bool operator==(const iterator& rhs) const { return mapIterator == rhs.mapIterator; }
    /// The negation of ==.
    /// \example_of{containers,Set}
    bool operator!=(const iterator& rhs) const { return !(mapIterator == rhs.mapIterator); }
    /// The current element; fails at the end.
    /// \example_of{containers,Set}
    const ValueType& operator*() const { return *mapIterator; }
    /// Moves to the next larger element.
    /// \example_of{containers,Set}
    iterator& operator++() {
        ++mapIterator;
        return *this;
    }

private:
    friend class Set;
    explicit iterator(const typename Map<ValueType, bool>::iterator& it) : mapIterator(it) {}

    typename Map<ValueType, bool>::iterator mapIterator;
};

#include "private/setimpl.h"

#endif
