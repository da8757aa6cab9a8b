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

// The same order as std::less, in one pass over the text; short keys, which
// mostly differ early, are compared without a library call.
static int compareWith(std::less<std::string>&, const std::string& k1, const std::string& k2) {
    std::size_t n1 = k1.size();
    std::size_t n2 = k2.size();
    std::size_t common = n1 < n2 ? n1 : n2;
    if (common > 16) {
        int sign = k1.compare(k2);
        return (sign > 0) - (sign < 0);
    }
    const unsigned char* a = reinterpret_cast<const unsigned char*>(k1.data());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(k2.data());
    for (std::size_t i = 0; i < common; i++) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return (n1 > n2) - (n1 < n2);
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

BSTNode* root;
int count;
Comparator* comparator;

int compareKeys(const KeyType& k1, const KeyType& k2) const;
BSTNode* findNode(BSTNode* node, const KeyType& key) const;
/// More than the height of any AVL tree whose size fits in an int.
static constexpr int kMaxHeight = 64;
ValueType& addNode(const KeyType& key);
void updateBF(BSTNode*& node, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void deleteTree(BSTNode* node);
static BSTNode* makeNode(const KeyType& key, const ValueType& value, int bf);
template <typename Function>
static void mapTree(const BSTNode* node, Function& fn);
BSTNode* copyTree(BSTNode* node);
void copyInternalData(const Map& src);
static Comparator* defaultComparator();
void releaseComparator();

/// Test-only access to the tree; defined by the container tests.
friend struct ContainerPeek;
