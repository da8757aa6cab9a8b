#ifndef TARVO_CONTAINERS_MAP_H
#define TARVO_CONTAINERS_MAP_H

/// \file
/// Map, an ordered map from keys to values, and the foreach statement.

#include "private/mapkeys.h"
#include "private/nodeblocks.h"
#include "stack.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace containersdetail {
struct QuilletMapDrain;
}

/// An ordered map from keys to values, kept as a balanced (AVL) search tree.
/// Iteration visits the keys in ascending order; copies are deep.
/// \example_of{containers,Map}
template <typename KeyType, typename ValueType>
class Map {
public:
    class iterator;

    /// An empty map ordered by std::less on the key.
    /// \example_of{containers,Map}
    Map();
    /// A deep copy of src, with the same tree shape.
    /// \example_of{containers,copy}
    Map(const Map& src);
    /// Replaces the contents by a deep copy of src.
    /// \example_of{containers,copy}
    Map& operator=(const Map& src);
    ~Map();

    /// The number of keys.
    /// \example_of{containers,Map}
    int size() const;
    /// Stores value under key, replacing any value already there.
    /// \example_of{containers,Map}
    void put(const KeyType& key, const ValueType& value);
    /// Stores value under key, moving key into the map when it is new.
    /// \example_of{containers,Map}
    void put(KeyType&& key, const ValueType& value);
    /// The value stored under key, or ValueType() when key is absent.
    /// \example_of{containers,Map}
    ValueType get(const KeyType& key) const;
    /// Whether key is present.
    /// \example_of{containers,Map}
    bool containsKey(const KeyType& key) const;
    /// The value slot of key, inserting ValueType() first when key is absent.
    /// \example_of{containers,Map}
    ValueType& operator[](const KeyType& key);
    /// The value slot of key, moving key into the map when it is new.
    /// \example_of{containers,Map}
    ValueType& operator[](KeyType&& key);
    /// Removes every key; the order stays.
    /// \example_of{containers,Map}
    void clear();

    /// An iterator at the smallest key.
    /// \example_of{containers,Map}
    iterator begin() const;
    /// The iterator past the largest key.
    /// \example_of{containers,Map}
    iterator end() const;

    /// Calls fn(key, value) for every entry in ascending key order.
    /// \example_of{containers,Map-mapAll}
    template <typename Function>
    void mapAll(Function fn) const;

#include "private/mappriv.h"
};

/// An input iterator over a map's keys in ascending order.
/// \example_of{containers,Map}
template <typename KeyType, typename ValueType>
class Map<KeyType, ValueType>::iterator {
public:
    /// Input iterator: one pass, reading only.
    using iterator_category = std::input_iterator_tag;
    /// The type of the values visited.
    using value_type = KeyType;
    /// The distance type, unused by the traversal.
    using difference_type = std::ptrdiff_t;
    /// A pointer to a visited value.
    using pointer = const KeyType*;
    /// What dereferencing yields.
    using reference = const KeyType&;

    /// An iterator over no map.
    /// \example_of{containers,Map}
    iterator();
    /// Whether both iterators are over the same map and at the same step.
    /// \example_of{containers,Map}
    bool operator==(const iterator& rhs) const;
    /// The negation of ==.
    /// \example_of{containers,Map}
    bool operator!=(const iterator& rhs) const;
    /// The current key; fails at the end.
    /// \example_of{containers,Map}
    const KeyType& operator*() const;
    /// Moves to the next larger key.
    /// \example_of{containers,Map}
    iterator& operator++();

/// \cond INTERNAL
private:
    friend class Map;
    friend struct ContainerPeek;

    const Map* map;
    int index;
    Stack<NodeMarker> stack;

    void findLeftmostChild();
/// \endcond
};

#include "private/foreachpriv.h"
#include "private/mapdrain.h"
#include "private/mapimpl.h"

#endif
