// quillet's way into Map's tree: a walk that visits a map's entries in order
// and frees each one behind it, one pass over the tree in place of mapAll and
// clear, for its printer, which reads each dictionary once and then throws it
// away. A friend of Map, kept for quillet (and Map's own tests); not part of
// Map's interface, and no program of a student's should call it.

#ifndef TARVO_CONTAINERS_PRIVATE_MAPDRAIN_H
#define TARVO_CONTAINERS_PRIVATE_MAPDRAIN_H

#include <cstddef>

namespace containersdetail {

struct QuilletMapDrain {
    /// Most freed nodes the drains leave in the thread's pool.
    static constexpr std::size_t kPooled = 4096;

    /// Calls fn(key, value) for every entry of map in ascending key order,
    /// freeing each entry once fn has returned. The map is empty afterwards,
    /// also when fn throws.
    template <typename KeyType, typename ValueType, typename Function>
    static void mapAllAndClear(Map<KeyType, ValueType>& map, Function fn) {
        using Node = typename Map<KeyType, ValueType>::BSTNode;
        using Pool = typename Map<KeyType, ValueType>::Pool;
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
        // A few nodes go back to the thread's pool, where the next small
        // value finds them still in cache; the rest go to the heap, so a large
        // value freed whole leaves it room in one piece, and the next large
        // value's nodes are cut from it in the order they are made, close
        // together, where the pool would hand them out scattered.
        typename Pool::Chain freed;
        std::size_t room = Pool::kept() < kPooled ? kPooled - Pool::kept() : 0;
        auto visitAndFree = [&fn, &freed, &room](Node* visited) {
            fn(static_cast<const KeyType&>(visited->key), visited->value);
            Node* right = visited->right;
            visited->~Node();
            if (room > 0) {
                freed.add(visited);
                room--;
            } else {
                Pool::release(visited);
            }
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
                    if (depth == 0) {
                        Pool::give(freed);
                        return;
                    }
                    node = pending[--depth];
                    node = visitAndFree(node);
                }
            }
        } catch (...) {
            Pool::give(freed);
            map.deleteTree(node);
            while (depth > 0) map.deleteTree(pending[--depth]);
            throw;
        }
    }
};

}  // namespace containersdetail

#endif
