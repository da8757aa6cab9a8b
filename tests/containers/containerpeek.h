#ifndef TARVO_TESTS_CONTAINERPEEK_H
#define TARVO_TESTS_CONTAINERPEEK_H

// Read-only views of container internals that the public interface hides.

#include "map.h"
#include "queue.h"
#include "set.h"
#include "stack.h"
#include "vector.h"
#include <cstddef>
#include <sstream>
#include <string>

struct ContainerPeek {
    template <typename T>
    static int capacity(const Vector<T>& v) {
        return v.capacity;
    }
    template <typename T>
    static int capacity(const Stack<T>& s) {
        return s.elements.capacity;
    }
    template <typename T>
    static int capacity(const Queue<T>& q) {
        return q.capacity;
    }
    template <typename T>
    static int head(const Queue<T>& q) {
        return q.head;
    }
    template <typename T>
    static const Map<T, bool>& map(const Set<T>& s) {
        return s.map;
    }

    /// The tree as "key:bf(left,right)", "-" for an empty child.
    template <typename K, typename V>
    static std::string shape(const Map<K, V>& m) {
        std::ostringstream out;
        writeShape(out, m.root);
        return out.str();
    }

    /// The tree's height, or -1 when a bf is out of range or disagrees with the heights.
    template <typename K, typename V>
    static int checkedHeight(const Map<K, V>& m) {
        return checkedHeight(m.root);
    }

    /// How many nodes the map's storage has room for.
    template <typename K, typename V>
    static std::size_t rooms(const Map<K, V>& m) {
        return m.nodes.rooms();
    }

    /// The root pointer, for building trees that insertion cannot produce.
    template <typename K, typename V>
    static auto& root(Map<K, V>& m) {
        return m.root;
    }
    template <typename K, typename V>
    static void fixLeftImbalance(Map<K, V>& m) {
        m.fixLeftImbalance(m.root);
    }
    template <typename K, typename V>
    static void fixRightImbalance(Map<K, V>& m) {
        m.fixRightImbalance(m.root);
    }

private:
    template <typename Node>
    static void writeShape(std::ostringstream& out, const Node* node) {
        if (node == nullptr) {
            out << "-";
            return;
        }
        out << node->key << ":" << node->bf;
        if (node->left || node->right) {
            out << "(";
            writeShape(out, node->left);
            out << ",";
            writeShape(out, node->right);
            out << ")";
        }
    }

    template <typename Node>
    static int checkedHeight(const Node* node) {
        if (node == nullptr) return 0;
        int left = checkedHeight(node->left);
        int right = checkedHeight(node->right);
        if (left < 0 || right < 0 || node->bf != right - left || node->bf < -1 || node->bf > 1) {
            return -1;
        }
        return 1 + (left > right ? left : right);
    }
};

#endif
