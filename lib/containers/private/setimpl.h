// Bodies of Set's members, included at the end of set.h.

template <typename ValueType>
Set<ValueType>::Set() {}

template <typename ValueType>
Set<ValueType>::~Set() {}

template <typename ValueType>
int Set<ValueType>::size() const {
    return map.size();
}

template <typename ValueType>
bool Set<ValueType>::contains(const ValueType& v) const {
    return map.containsKey(v);
}

template <typename ValueType>
void Set<ValueType>::add(const ValueType& v) {
    // Only the key carries meaning: contains asks whether it is present and ignores the bool, so
    // true is a filler.
    map.put(v, true);
}

template <typename ValueType>
void Set<ValueType>::clear() {
    map.clear();
}

template <typename ValueType>
typename Set<ValueType>::iterator Set<ValueType>::begin() const {
    // Wraps the map's iterator through a private constructor that Set may call as a friend, so the
    // map's key order becomes the set's order.
    return iterator(map.begin());
}

template <typename ValueType>
typename Set<ValueType>::iterator Set<ValueType>::end() const {
    return iterator(map.end());
}
