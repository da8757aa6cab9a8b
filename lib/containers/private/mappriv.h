// Private members of Map, included inside its class body.

private:
struct BSTNode {
    KeyType key;
    ValueType value;
    BSTNode* left;
    BSTNode* right;
    int bf;
};

struct NodeMarker {
    BSTNode* node;
    bool processed;
};

class Comparator {
public:
    virtual ~Comparator() {}
    virtual bool lessThan(const KeyType& k1, const KeyType& k2) = 0;
    /// -1, 0 or +1 as k1 sorts before, with or after k2.
    virtual int compare(const KeyType& k1, const KeyType& k2) = 0;
    virtual Comparator* clone() = 0;
};

template <typename Less, typename Key>
static int compareWith(Less& less, const Key& k1, const Key& k2) {
    if (less(k1, k2)) return -1;
    if (less(k2, k1)) return 1;
    return 0;
}

// Words of key text read most significant byte first, so that comparing
// them as numbers compares the bytes in order.
static std::uint64_t textWord(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}
static std::uint32_t textHalfWord(const unsigned char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
}

// The sign of memcmp(a, b, n). Up to 16 bytes are read as two overlapping
// words from each side, never past the n bytes; only longer runs call memcmp.
static int compareText(const unsigned char* a, const unsigned char* b, std::size_t n) {
    std::uint64_t x;
    std::uint64_t y;
    if (n >= 8) {
        if (n > 16) {
            int sign = std::memcmp(a, b, n);
            return (sign > 0) - (sign < 0);
        }
        x = textWord(a);
        y = textWord(b);
        if (x == y) {
            x = textWord(a + n - 8);
            y = textWord(b + n - 8);
        }
    } else if (n >= 4) {
        x = std::uint64_t(textHalfWord(a)) << 32 | textHalfWord(a + n - 4);
        y = std::uint64_t(textHalfWord(b)) << 32 | textHalfWord(b + n - 4);
    } else if (n > 0) {
        x = std::uint64_t(a[0]) << 16 | std::uint64_t(a[n / 2]) << 8 | a[n - 1];
        y = std::uint64_t(b[0]) << 16 | std::uint64_t(b[n / 2]) << 8 | b[n - 1];
    } else {
        return 0;
    }
    return (x > y) - (x < y);
}

// The same order as std::less: byte-wise, a proper prefix first.
static int compareWith(std::less<std::string>&, const std::string& k1, const std::string& k2) {
    std::size_t n1 = k1.size();
    std::size_t n2 = k2.size();
    const unsigned char* a = reinterpret_cast<const unsigned char*>(k1.data());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(k2.data());
    int sign = compareText(a, b, n1 < n2 ? n1 : n2);
    return sign != 0 ? sign : (n1 > n2) - (n1 < n2);
}

template <typename CompareType>
class TemplateComparator : public Comparator {
public:
    bool lessThan(const KeyType& k1, const KeyType& k2) override { return cmp(k1, k2); }
    int compare(const KeyType& k1, const KeyType& k2) override { return compareWith(cmp, k1, k2); }
    Comparator* clone() override { return new TemplateComparator<CompareType>(); }

private:
    CompareType cmp;
};

// The comparator of every map ordered by std::less: built at load time, so
// finding it costs no guard, and never destroyed.
union SharedComparator {
    TemplateComparator<std::less<KeyType>> comparator;
    constexpr SharedComparator() : comparator() {}
    ~SharedComparator() {}
};
static SharedComparator sharedComparator;

// Key orders for the tree walks: std::less called directly, or the map's own comparator.
struct DefaultOrder {
    int operator()(const KeyType& k1, const KeyType& k2) const {
        std::less<KeyType> less;
        return compareWith(less, k1, k2);
    }
};
struct ComparatorOrder {
    Comparator* comparator;
    int operator()(const KeyType& k1, const KeyType& k2) const { return comparator->compare(k1, k2); }
};

using Pool = _np::NodePool<sizeof(BSTNode), alignof(BSTNode)>;

BSTNode* root;
int count;
Comparator* comparator;

int compareKeys(const KeyType& k1, const KeyType& k2) const;
BSTNode* findNode(BSTNode* node, const KeyType& key) const;
template <typename Order>
static BSTNode* findNodeWith(BSTNode* node, const KeyType& key, Order order);
/// More than the height of any AVL tree whose size fits in an int.
static constexpr int kMaxHeight = 64;
static BSTNode** childLink(BSTNode* node, bool right);
template <typename Key>
ValueType& addNode(Key&& key);
template <typename Order, typename Key>
ValueType& addNodeWith(Order order, Key&& key);
void updateBF(BSTNode*& node, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void deleteTree(BSTNode* node);
template <typename Key, typename Value>
static BSTNode* makeNode(Key&& key, Value&& value, int bf);
template <typename Function>
static void mapTree(const BSTNode* node, Function& fn);
BSTNode* copyTree(BSTNode* node);
void copyInternalData(const Map& src);
static Comparator* defaultComparator();
void releaseComparator();

/// Test-only access to the tree; defined by the container tests.
friend struct ContainerPeek;
