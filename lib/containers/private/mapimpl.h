// Bodies of Map's members, included at the end of map.h.

template <typename KeyType, typename ValueType>
Map<KeyType, ValueType>::Map() : root(nullptr), count(0), comparator(defaultComparator()) {}

// If the copy throws here, this map's destructor never runs, so copyInternalData has to undo its
// own partial work.
template <typename KeyType, typename ValueType>
Map<KeyType, ValueType>::Map(const Map& src) : root(nullptr), count(0), comparator(defaultComparator()) {
    copyInternalData(src);
}

// Gives the basic guarantee only: the old contents go before the copy starts, so a copy that
// throws leaves this map empty with the default order.
template <typename KeyType, typename ValueType>
Map<KeyType, ValueType>& Map<KeyType, ValueType>::operator=(const Map& src) {
    // Without this test, self-assignment would clear the very nodes it is about to copy.
    if (this != &src) {
        clear();
        releaseComparator();
        // copyInternalData expects the default order on entry, and if clone() throws there, this
        // pointer must not still name the comparator just deleted.
        comparator = defaultComparator();
        copyInternalData(src);
    }
    return *this;
}

// The blocks themselves are freed afterwards by the destructor of nodes, which knows only room
// sizes and cannot destroy keys and values itself.
template <typename KeyType, typename ValueType>
Map<KeyType, ValueType>::~Map() {
    releaseComparator();
    nodes.template destroyAll<BSTNode>();
}

template <typename KeyType, typename ValueType>
int Map<KeyType, ValueType>::size() const {
    return count;
}

// A new key first gets a default-built value, which is then assigned over. If that assignment
// throws, the key stays in the map with the default value.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::put(const KeyType& key, const ValueType& value) {
    addNode(key) = value;
}

template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::put(KeyType&& key, const ValueType& value) {
    addNode(std::move(key)) = value;
}

// Returns a copy, or a default-built value for an absent key, and unlike operator[] never inserts.
template <typename KeyType, typename ValueType>
ValueType Map<KeyType, ValueType>::get(const KeyType& key) const {
    BSTNode* found = findNode(root, key);
    return found ? found->value : ValueType();
}

template <typename KeyType, typename ValueType>
bool Map<KeyType, ValueType>::containsKey(const KeyType& key) const {
    return findNode(root, key) != nullptr;
}

// Inserts a default value when the key is absent. Rebalancing relinks nodes without moving them,
// so the reference survives later insertions and ends with clear, assignment or destruction.
template <typename KeyType, typename ValueType>
ValueType& Map<KeyType, ValueType>::operator[](const KeyType& key) {
    return addNode(key);
}

template <typename KeyType, typename ValueType>
ValueType& Map<KeyType, ValueType>::operator[](KeyType&& key) {
    return addNode(std::move(key));
}

template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::clear() {
    freeNodes(true);
    // freeNodes leaves root and count alone, so both must be reset here before the map is used
    // again.
    root = nullptr;
    count = 0;
}

// The top of the stack is the current node, and below it wait its ancestors still needed. An empty
// map gives index 0 and an empty stack, which equals end().
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::iterator Map<KeyType, ValueType>::begin() const {
    iterator it;
    it.map = this;
    it.index = 0;
    if (count > 0) {
        it.stack.push(NodeMarker{root, false});
        it.findLeftmostChild();
    }
    return it;
}

template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::iterator Map<KeyType, ValueType>::end() const {
    iterator it;
    it.map = this;
    it.index = count;
    return it;
}

template <typename KeyType, typename ValueType>
int Map<KeyType, ValueType>::compareKeys(const KeyType& k1, const KeyType& k2) const {
    if (comparator == defaultComparator()) return DefaultOrder(k1)(k2);
    return comparator->compare(k1, k2);
}

// The order is chosen once per walk, so with the default order no step costs a virtual call.
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::BSTNode* Map<KeyType, ValueType>::findNode(BSTNode* node, const KeyType& key) const {
    if (comparator == defaultComparator()) return findNodeWith(node, DefaultOrder(key));
    return findNodeWith(node, ComparatorOrder{comparator, key});
}

template <typename KeyType, typename ValueType>
template <typename Order>
typename Map<KeyType, ValueType>::BSTNode* Map<KeyType, ValueType>::findNodeWith(BSTNode* node, Order order) {
    while (node != nullptr) {
        // The sign is that of the sought key against the node's key, so a negative one leads left.
        int sign = order(node->key);
        if (sign == 0) return node;
        node = sign < 0 ? node->left : node->right;
    }
    return nullptr;
}

// The link to node's right child when right holds, else to its left one,
// picked without a branch: which way a walk turns is hard to predict.
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::BSTNode** Map<KeyType, ValueType>::childLink(BSTNode* node, bool right) {
    std::uintptr_t left = reinterpret_cast<std::uintptr_t>(&node->left);
    std::uintptr_t step = reinterpret_cast<std::uintptr_t>(&node->right) - left;
    return reinterpret_cast<BSTNode**>(left + (right ? step : 0));
}

// The order object keeps a reference to key, while std::forward only casts it. The key is moved
// from in makeNode, after the last comparison.
template <typename KeyType, typename ValueType>
template <typename Key>
ValueType& Map<KeyType, ValueType>::addNode(Key&& key) {
    BlockSource source{nodes};
    if (comparator == defaultComparator()) return addNodeWith(DefaultOrder(key), std::forward<Key>(key), source);
    return addNodeWith(ComparatorOrder{comparator, key}, std::forward<Key>(key), source);
}

// Walks down to key's place, remembering the links on the way, then retraces
// them to rebalance while the height of the subtree below still grows. A new
// node's storage comes from source.
template <typename KeyType, typename ValueType>
template <typename Order, typename Key, typename Source>
ValueType& Map<KeyType, ValueType>::addNodeWith(Order order, Key&& key, Source& source) {
    BSTNode** path[kMaxHeight];
    int depth = 0;
    BSTNode** link = &root;
    for (BSTNode* node = root; node != nullptr; node = *link) {
        int sign = order(node->key);
        // An existing key returns before anything is moved, so an rvalue key is left intact.
        if (sign == 0) return node->value;
        path[depth++] = link;
        link = childLink(node, sign > 0);
    }
    // The node is built before anything is linked or counted, so a throw here leaves the tree as
    // it was.
    BSTNode* made = makeNode(std::forward<Key>(key), ValueType(), 0, source);
    *link = made;
    count++;
    BSTNode* child = made;
    while (depth > 0) {
        // A reference to the parent's link, not a copy of the pointer, so a rotation in updateBF
        // puts the new subtree root straight into the tree.
        BSTNode*& node = *path[--depth];
        // Inserting 1, 2, 3: adding 3 takes node 2 to +1 and the walk goes on, then node 1 reaches
        // +2 and is rotated, leaving 2 at the root with factor 0, which ends the loop.
        updateBF(node, node->left == child ? -1 : +1);
        // Factor 0 means the shorter side was filled or a rotation restored the old height, so no
        // ancestor changes.
        if (node->bf == 0) break;
        child = node;
    }
    return made->value;
}

// bf is the right subtree's height minus the left one's. It stays within -1 to +1 between
// operations and reaches 2 either way only until the fix called here.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::updateBF(BSTNode*& node, int delta) {
    node->bf += delta;
    if (node->bf < -1) {
        fixLeftImbalance(node);
    } else if (node->bf > +1) {
        fixRightImbalance(node);
    }
}

// Called with t at -2, so t->left exists. The rotations leave bf untouched, hence the assignments
// after them.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::fixLeftImbalance(BSTNode*& t) {
    BSTNode* child = t->left;
    // The left child leans right, so one rotation would only move the excess across. Inserting 3,
    // 1, 2 comes here: 2 rises above 1 and 3, and all three end at 0.
    if (child->bf == +1) {
        // Read before rotating, since child->right changes. The grandchild's two subtrees are
        // split between the nodes beside it, and whichever receives the shorter one leans away
        // from it.
        int oldBF = child->right->bf;
        rotateLeft(t->left);
        rotateRight(t);
        t->bf = 0;
        t->left->bf = oldBF == +1 ? -1 : 0;
        t->right->bf = oldBF == -1 ? +1 : 0;
    } else if (child->bf == 0) {
        // With an evenly balanced child the subtree keeps its height, so the new root leans right
        // and the old one left.
        rotateRight(t);
        t->bf = +1;
        t->right->bf = -1;
    } else {
        rotateRight(t);
        t->bf = 0;
        t->right->bf = 0;
    }
}

// The mirror of fixLeftImbalance, for t at +2. Inserting 1, 3, 2 takes the double rotation and
// ends with 2 on top.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::fixRightImbalance(BSTNode*& t) {
    BSTNode* child = t->right;
    if (child->bf == -1) {
        int oldBF = child->left->bf;
        rotateRight(t->right);
        rotateLeft(t);
        t->bf = 0;
        t->left->bf = oldBF == +1 ? -1 : 0;
        t->right->bf = oldBF == -1 ? +1 : 0;
    } else if (child->bf == 0) {
        rotateLeft(t);
        t->bf = -1;
        t->left->bf = +1;
    } else {
        rotateLeft(t);
        t->bf = 0;
        t->left->bf = 0;
    }
}

// Needs a right child. Keys under child->left lie between t and child, so hanging them on t's
// right keeps the order.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::rotateLeft(BSTNode*& t) {
    BSTNode* child = t->right;
    t->right = child->left;
    child->left = t;
    // Must come last: t is the link that held the old root, and the line above still reads that
    // root through it.
    t = child;
}

template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::rotateRight(BSTNode*& t) {
    BSTNode* child = t->left;
    t->left = child->right;
    child->right = t;
    t = child;
}

template <typename KeyType, typename ValueType>
template <typename Function>
void Map<KeyType, ValueType>::mapAll(Function fn) const {
    // fn is passed on by reference, so state it gathers carries through the whole walk.
    mapTree(root, fn);
}

// In order without recursion: the stack holds the nodes whose left subtree is
// being walked; a node without a left child is visited without a push.
template <typename KeyType, typename ValueType>
template <typename Function>
void Map<KeyType, ValueType>::mapTree(const BSTNode* node, Function& fn) {
    if (node == nullptr) return;
    const BSTNode* pending[kMaxHeight];
    int depth = 0;
    while (true) {
        while (node->left != nullptr) {
            pending[depth++] = node;
            node = node->left;
        }
        fn(node->key, node->value);
        // Read after the call to fn, so fn must not clear the map or otherwise destroy this node.
        node = node->right;
        // An empty right side ends a subtree, so the nearest waiting ancestor is visited next;
        // when none waits, the walk is done.
        while (node == nullptr) {
            if (depth == 0) return;
            node = pending[--depth];
            fn(node->key, node->value);
            node = node->right;
        }
    }
}

// Every node of the map is in its blocks, so they are destroyed in the order
// they were made, without a walk over the tree.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::freeNodes(bool keepSmall) {
    // Must precede release, which frees or recycles the blocks without running destructors.
    nodes.template destroyAll<BSTNode>();
    nodes.release(keepSmall);
}

template <typename KeyType, typename ValueType>
template <typename Key, typename Value, typename Source>
typename Map<KeyType, ValueType>::BSTNode* Map<KeyType, ValueType>::makeNode(Key&& key, Value&& value, int bf,
                                                                             Source&& source) {
    // Outside the try: if take itself throws, there is no room to give back.
    void* place = source.take();
    try {
        return new (place) BSTNode{std::forward<Key>(key), std::forward<Value>(value), nullptr, nullptr, bf};
    } catch (...) {
        // destroyAll runs a destructor in every room below the cursor, so a room without a
        // finished node must be handed back.
        source.give(place);
        throw;
    }
}

// Copies shape and balance factors as they are, so no key is compared and nothing is rotated. The
// recursion goes no deeper than the tree's height.
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::BSTNode* Map<KeyType, ValueType>::copyTree(BSTNode* node, BlockSource& source) {
    if (node == nullptr) return nullptr;
    BSTNode* copy = makeNode(node->key, node->value, node->bf, source);
    copy->left = copyTree(node->left, source);
    copy->right = copyTree(node->right, source);
    return copy;
}

// Fills an empty map with the default order; when a copy fails, it stays so.
template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::copyInternalData(const Map& src) {
    bool shared = src.comparator == nullptr || src.comparator == defaultComparator();
    // A cloned comparator belongs to this map alone. If clone() throws, the assignment does not
    // happen and the default order stays.
    comparator = shared ? src.comparator : src.comparator->clone();
    BlockSource source{nodes};
    try {
        // Does nothing when a block is already held, as after a clear that kept one; the copy then
        // grows block by block.
        nodes.reserve(static_cast<std::size_t>(src.count));
        root = copyTree(src.root, source);
    } catch (...) {
        root = nullptr;
        // A partial copy is not yet reachable from root, but its finished nodes are all in the
        // blocks and are destroyed from there.
        freeNodes(false);
        releaseComparator();
        comparator = defaultComparator();
        throw;
    }
    count = src.count;
}

template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::SharedComparator Map<KeyType, ValueType>::sharedComparator;

// Every map ordered by std::less shares one comparator, which is never freed.
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::Comparator* Map<KeyType, ValueType>::defaultComparator() {
    // This address also serves as the test for the default order, in the tree walks and when
    // deciding whether to delete or clone.
    return &sharedComparator.comparator;
}

template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::releaseComparator() {
    // Leaves the pointer dangling, so a caller that keeps the map must set comparator again at
    // once.
    if (comparator != defaultComparator()) delete comparator;
}

template <typename KeyType, typename ValueType>
Map<KeyType, ValueType>::iterator::iterator() : map(nullptr), index(0) {}

// Position is compared by index alone, so end() needs no stack.
template <typename KeyType, typename ValueType>
bool Map<KeyType, ValueType>::iterator::operator==(const iterator& rhs) const {
    return map == rhs.map && index == rhs.index;
}

template <typename KeyType, typename ValueType>
bool Map<KeyType, ValueType>::iterator::operator!=(const iterator& rhs) const {
    return !(*this == rhs);
}

template <typename KeyType, typename ValueType>
const KeyType& Map<KeyType, ValueType>::iterator::operator*() const {
    return stack.peek().node->key;
}

// For 2 above 1 and 3, the stack starts as 2, 1. The first step pops 1, the next marks 2 processed
// and pushes 3, and the last pops 3 and then 2, reaching index 3, equal to end().
template <typename KeyType, typename ValueType>
typename Map<KeyType, ValueType>::iterator& Map<KeyType, ValueType>::iterator::operator++() {
    NodeMarker current = stack.pop();
    if (current.node->right != nullptr) {
        // Goes back marked as processed, so that the climb out of its right subtree drops it
        // instead of visiting it twice.
        stack.push(NodeMarker{current.node, true});
        stack.push(NodeMarker{current.node->right, false});
        findLeftmostChild();
    } else {
        while (!stack.isEmpty() && stack.peek().processed) stack.pop();
    }
    index++;
    return *this;
}

template <typename KeyType, typename ValueType>
void Map<KeyType, ValueType>::iterator::findLeftmostChild() {
    BSTNode* node = stack.peek().node;
    if (node == nullptr) return;
    while (node->left != nullptr) {
        stack.push(NodeMarker{node->left, false});
        node = node->left;
    }
}
