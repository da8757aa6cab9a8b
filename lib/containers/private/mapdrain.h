// quillet's way into Map's tree: a walk that visits a map's entries in order
// and frees each one behind it, one pass over the tree in place of mapAll and
// clear, for its printer, which reads each dictionary once and then throws it
// away. A friend of Map, kept for quillet (and Map's own tests); not part of
// Map's interface, and no program of a student's should call it.

#ifndef TARVO_CONTAINERS_PRIVATE_MAPDRAIN_H
#define TARVO_CONTAINERS_PRIVATE_MAPDRAIN_H

#include <cstddef>
#include <utility>

namespace containersdetail {

struct QuilletMapDrain {
    /// Bytes and alignment of the storage of one node of a map of type M.
    template <typename M>
    static constexpr std::size_t kNodeSize = sizeof(typename M::BSTNode);
    template <typename M>
    static constexpr std::size_t kNodeAlign = alignof(typename M::BSTNode);

    /// map[key], a new entry's node made in storage from source.take(),
    /// which returns kNodeSize bytes aligned to kNodeAlign (source.give(place)
    /// takes it back when the node cannot be made). A map with such nodes
    /// must be emptied with mapAllAndGive, with a source that takes them.
    template <typename KeyType, typename ValueType, typename Key, typename Source>
    static ValueType& entryWith(Map<KeyType, ValueType>& map, Key&& key, Source& source) {
        using M = Map<KeyType, ValueType>;
        if (map.comparator == M::defaultComparator())
            return map.addNodeWith(typename M::DefaultOrder(key), std::forward<Key>(key), source);
        return map.addNodeWith(typename M::ComparatorOrder{map.comparator, key}, std::forward<Key>(key), source);
    }

    /// A node of a map of type M, with public members key and value.
    template <typename M>
    struct NodeOf {
        using type = typename M::BSTNode;
    };
    template <typename M>
    using Node = typename NodeOf<M>::type;

    /// A node holding key and ValueType() that is in no map yet, made in
    /// storage from source; the map pointer, which may be null, only picks
    /// the type. It goes into a map with adoptSorted, or back to source with
    /// freeDetached.
    template <typename KeyType, typename ValueType, typename Key, typename Source>
    static Node<Map<KeyType, ValueType>>* detachedEntry(const Map<KeyType, ValueType>*, Key&& key, Source& source) {
        return Map<KeyType, ValueType>::makeNode(std::forward<Key>(key), ValueType(), 0, source);
    }
    /// detachedEntry with the key made straight in the node by makeKey(),
    /// which returns a KeyType: the key is never moved.
    template <typename KeyType, typename ValueType, typename MakeKey, typename Source>
    static Node<Map<KeyType, ValueType>>* detachedEntryMadeBy(const Map<KeyType, ValueType>*, MakeKey& makeKey,
                                                              Source& source) {
        using NodeType = Node<Map<KeyType, ValueType>>;
        void* place = source.take();
        try {
            return new (place) NodeType{makeKey(), ValueType(), nullptr, nullptr, 0};
        } catch (...) {
            source.give(place);
            throw;
        }
    }
    /// Destroys a detached node and gives its storage to source.give.
    template <typename NodeType, typename Source>
    static void freeDetached(NodeType* node, Source& source) {
        node->~NodeType();
        source.give(node);
    }
    /// Fills map, which must be empty and ordered by std::less, with count
    /// detached nodes, nodeAt(0) to nodeAt(count - 1), whose keys ascend
    /// strictly: a balanced tree built in one pass, without a comparison.
    /// The map must be emptied with mapAllAndGive.
    template <typename KeyType, typename ValueType, typename NodeAt>
    static void adoptSorted(Map<KeyType, ValueType>& map, NodeAt nodeAt, int count) {
        map.root = balanced<Node<Map<KeyType, ValueType>>>(nodeAt, 0, count);
        map.count = count;
    }

    /// Calls fn(key, value) for every entry of map in ascending key order,
    /// destroying each entry once fn has returned. The map is empty
    /// afterwards, also when fn throws.
    template <typename KeyType, typename ValueType, typename Function>
    static void mapAllAndClear(Map<KeyType, ValueType>& map, Function fn) {
        // The nodes' storage stays in the map's blocks, freed with them after the walk.
        struct KeepInBlocks {
            void free(void*) {}
        } freer;
        try {
            drain(map, fn, freer);
        } catch (...) {
            map.nodes.release(true);
            throw;
        }
        map.nodes.release(true);
    }

    /// mapAllAndClear for a map whose nodes come from entryWith: each
    /// node's storage goes to source.give(place).
    template <typename KeyType, typename ValueType, typename Function, typename Source>
    static void mapAllAndGive(Map<KeyType, ValueType>& map, Function fn, Source& source) {
        struct SourceFreer {
            Source& source;
            void free(void* place) { source.give(place); }
        } freer{source};
        drain(map, fn, freer);
    }

private:
    // The height of the tree balanced builds from count nodes.
    static int balancedHeight(int count) {
        int height = 0;
        for (; count > 0; count >>= 1) height++;
        return height;
    }
    // The middle node over the two halves on each side, so no subtree is
    // more than one level taller than its sibling.
    template <typename Node, typename NodeAt>
    static Node* balanced(NodeAt& nodeAt, int first, int count) {
        if (count == 0) return nullptr;
        int leftCount = count / 2;
        int rightCount = count - 1 - leftCount;
        Node* node = nodeAt(first + leftCount);
        node->left = balanced<Node>(nodeAt, first, leftCount);
        node->right = balanced<Node>(nodeAt, first + leftCount + 1, rightCount);
        node->bf = balancedHeight(rightCount) - balancedHeight(leftCount);
        return node;
    }

    // Visits the nodes in order and hands each one's storage to freer.free
    // once fn has returned for it; the rest are freed when fn throws.
    template <typename KeyType, typename ValueType, typename Function, typename Freer>
    static void drain(Map<KeyType, ValueType>& map, Function& fn, Freer& freer) {
        using Node = typename Map<KeyType, ValueType>::BSTNode;
        Node* node = map.root;
        map.root = nullptr;
        map.count = 0;
        if (node == nullptr) return;
        // The nodes whose left subtree is being walked; each one's link to it
        // is cut on the way down, so what is left of the tree is always the
        // current node and these, with their right subtrees.
        Node* pending[Map<KeyType, ValueType>::kMaxHeight];
        int depth = 0;
        // Visits a node and frees it; its right subtree is what comes next.
        auto visitAndFree = [&fn, &freer](Node* visited) {
            fn(static_cast<const KeyType&>(visited->key), visited->value);
            Node* right = visited->right;
            visited->~Node();
            freer.free(visited);
            return right;
        };
        try {
            while (true) {
                while (node->left != nullptr) {
                    pending[depth++] = node;
                    Node* left = node->left;
                    node->left = nullptr;
                    node = left;
                }
                node = visitAndFree(node);
                while (node == nullptr) {
                    if (depth == 0) return;
                    node = pending[--depth];
                    node = visitAndFree(node);
                }
            }
        } catch (...) {
            freeTree(node, freer);
            while (depth > 0) freeTree(pending[--depth], freer);
            throw;
        }
    }

    // Frees a subtree whose nodes are not visited, in post-order.
    template <typename Node, typename Freer>
    static void freeTree(Node* node, Freer& freer) {
        if (node == nullptr) return;
        freeTree(node->left, freer);
        freeTree(node->right, freer);
        node->~Node();
        freer.free(node);
    }
};

}  // namespace containersdetail

#endif
