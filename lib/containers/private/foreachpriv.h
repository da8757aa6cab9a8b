// The traversal statement: foreach (Type var in collection) body
//
// It walks a copy of the collection taken when it starts, evaluates the
// collection expression once, and frees the copy on every exit. break ends
// the traversal and continue moves to the next element. A source that needs
// the word "in" for itself defines TARVO_NO_FOREACH_KEYWORDS before including.

#ifndef TARVO_CONTAINERS_PRIVATE_FOREACHPRIV_H
#define TARVO_CONTAINERS_PRIVATE_FOREACHPRIV_H

#include <type_traits>
#include <utility>

// The standard headers that use the word "in" must be read before it becomes
// a macro; their include guards keep later inclusions harmless.
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace _fe {

/// The base of every traversal range; owned by a State.
struct Range {
    virtual ~Range() {}
};

/// A private copy of a collection and an iterator pair over that copy.
template <typename CollectionType>
struct CRange : Range {
    using Iterator = decltype(std::declval<CollectionType&>().begin());
    using ValueType = std::decay_t<decltype(*std::declval<Iterator&>())>;

    explicit CRange(const CollectionType& c) : collection(c), it(collection.begin()), end(collection.end()) {}

    CollectionType collection;
    Iterator it;
    Iterator end;
};

/// The state word of one traversal and the range it owns.
struct State {
    State() : loop(0), range(nullptr) {}
    ~State() { delete range; }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    int loop;
    Range* range;
};

/// Copies c into a new range owned by state and returns that range.
template <typename CollectionType>
CRange<CollectionType>* Init(State& state, const CollectionType& c) {
    CRange<CollectionType>* range = new CRange<CollectionType>(c);
    state.range = range;
    return range;
}

/// The next element of the range, or ValueType() with loop set to 2 at the end.
template <typename RangeType, typename ValueType>
ValueType HookImpl(State& state) {
    RangeType* range = static_cast<RangeType*>(state.range);
    if (range->it == range->end) {
        state.loop = 2;
        return ValueType();
    }
    state.loop = 1;
    ValueType element = *range->it;
    ++range->it;
    return element;
}

/// The next element of the range held in state; the pointer only picks the type.
template <typename CollectionType>
typename CRange<CollectionType>::ValueType Hook(State& state, CRange<CollectionType>*) {
    using RangeType = CRange<CollectionType>;
    return HookImpl<RangeType, typename RangeType::ValueType>(state);
}

}  // namespace _fe

#ifndef TARVO_NO_FOREACH_KEYWORDS

#define foreach(...)                                                        \
    for (::_fe::State _fe_traversal_state_; _fe_traversal_state_.loop < 2;) \
        for (__VA_ARGS__));                                                 \
    _fe_traversal_state_.loop++ == 1; _fe_traversal_state_.loop = 0)

#define in                                                 \
    = ::_fe::Hook(_fe_traversal_state_,                                           \
                  _fe_traversal_state_.loop != 0 ? nullptr                        \
                                                 : ::_fe::Init(_fe_traversal_state_,

#endif

#endif
