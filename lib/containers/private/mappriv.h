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

// The same order as std::less: byte-wise, a proper prefix first.
static int compareWith(std::less<std::string>&, const std::string& k1, const std::string& k2) {
    return _mk::compareStrings(k1, k2);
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

// Key orders for the tree walks, bound to the key looked for: std::less
// called directly, or the map's own comparator.
using DefaultOrder = _mk::KeyProbe<KeyType>;
struct ComparatorOrder {
    Comparator* comparator;
    const KeyType& key;
    int operator()(const KeyType& other) const { return comparator->compare(key, other); }
};

using NodeBlocks = _nb::NodeBlocks<sizeof(BSTNode), alignof(BSTNode)>;
// The map's own node storage, as the source addNodeWith and makeNode take from.
struct BlockSource {
    NodeBlocks& blocks;
    void* take() { return blocks.take(); }
    void give(void* place) { blocks.giveBack(place); }
};

BSTNode* root;
int count;
Comparator* comparator;
NodeBlocks nodes;

int compareKeys(const KeyType& k1, const KeyType& k2) const;
BSTNode* findNode(BSTNode* node, const KeyType& key) const;
template <typename Order>
static BSTNode* findNodeWith(BSTNode* node, Order order);
/// More than the height of any AVL tree whose size fits in an int.
static constexpr int kMaxHeight = 64;
static BSTNode** childLink(BSTNode* node, bool right);
template <typename Key>
ValueType& addNode(Key&& key);
template <typename Order, typename Key, typename Source>
ValueType& addNodeWith(Order order, Key&& key, Source& source);
void updateBF(BSTNode*& node, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void freeNodes(bool keepSmall);
template <typename Key, typename Value, typename Source>
static BSTNode* makeNode(Key&& key, Value&& value, int bf, Source&& source);
template <typename Function>
static void mapTree(const BSTNode* node, Function& fn);
BSTNode* copyTree(BSTNode* node, BlockSource& source);
void copyInternalData(const Map& src);
static Comparator* defaultComparator();
void releaseComparator();

/// Test-only access to the tree; defined by the container tests.
friend struct ContainerPeek;
friend struct containersdetail::QuilletMapDrain;
