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
    virtual Comparator* clone() = 0;
};

template <typename CompareType>
class TemplateComparator : public Comparator {
public:
    bool lessThan(const KeyType& k1, const KeyType& k2) override { return cmp(k1, k2); }
    Comparator* clone() override { return new TemplateComparator<CompareType>(); }

private:
    CompareType cmp;
};

BSTNode* root;
int count;
Comparator* comparator;

int compareKeys(const KeyType& k1, const KeyType& k2) const;
BSTNode* findNode(BSTNode* node, const KeyType& key) const;
ValueType& addNode(BSTNode*& node, const KeyType& key, bool& heightChanged);
void updateBF(BSTNode*& node, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void deleteTree(BSTNode* node);
template <typename Function>
static void mapTree(const BSTNode* node, Function& fn);
BSTNode* copyTree(BSTNode* node);
void copyInternalData(const Map& src);

/// Test-only access to the tree; defined by the container tests.
friend struct ContainerPeek;
