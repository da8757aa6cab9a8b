#ifndef TARVO_LEXICON_LEXICON_H
#define TARVO_LEXICON_LEXICON_H

/// \file
/// Lexicon, a word list that answers word and prefix questions quickly.

#include "private/wordtable.h"
#include "set.h"
#include "stack.h"
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

/// A case-folding set of words: a read-only word graph loaded from a file,
/// plus words added one at a time. Iteration yields every word in ascending order.
/// \example_of{scanner,Lexicon}
class Lexicon {
public:
    /// One edge of the word graph, packed into 32 bits.
    struct Edge {
        /// Letter, flags and child index packed together.
        uint32_t bits;

        /// Letter ordinal, 1 to 26 for a to z.
        unsigned letterOrd() const { return bits & 0x1f; }
        /// Whether this is the last edge of its sibling list.
        bool lastSibling() const { return (bits >> 5) & 1; }
        /// Whether the path down to and including this edge spells a word.
        bool endsWord() const { return (bits >> 6) & 1; }
        /// Index of the first edge of the child list; 0 means no children.
        unsigned childIndex() const { return bits >> 8; }
        /// The edge with the given fields.
        static Edge make(unsigned letterOrd, bool lastSibling, bool endsWord, unsigned childIndex) {
            return Edge{(letterOrd & 0x1f) | (unsigned(lastSibling) << 5) | (unsigned(endsWord) << 6) |
                        (childIndex << 8)};
        }
    };

    class iterator;

    /// An empty lexicon.
    /// \example_of{scanner,Lexicon}
    Lexicon();
    /// A lexicon holding the words of the named file, graph or text list.
    /// \example_of{scanner,Lexicon}
    explicit Lexicon(std::string filename);
    /// A deep copy of src.
    /// \example_of{scanner,Lexicon}
    Lexicon(const Lexicon& src);
    /// Replaces the contents by a deep copy of src.
    /// \example_of{scanner,Lexicon}
    Lexicon& operator=(const Lexicon& src);
    ~Lexicon();

    /// The number of words.
    /// \example_of{scanner,Lexicon}
    int size() const;
    /// Whether the lexicon holds no words.
    /// \example_of{scanner,Lexicon-more}
    bool isEmpty() const;
    /// Removes the graph and every added word.
    /// \example_of{scanner,Lexicon-more}
    void clear();
    /// Adds word, in lower case, unless it is already present.
    /// \example_of{scanner,Lexicon}
    void add(std::string word);
    /// Whether word, ignoring case, is present.
    /// \example_of{scanner,Lexicon}
    bool contains(const std::string& word) const;
    /// Whether some word begins with prefix, ignoring case.
    /// \example_of{scanner,Lexicon}
    bool containsPrefix(const std::string& prefix) const;
    /// Adds the words of the named file: a binary word graph or a text list, one word per line.
    /// \example_of{scanner,Lexicon-more}
    void addWordsFromFile(std::string filename);
    /// Calls fn once per word, in iteration order.
    /// \example_of{scanner,Lexicon-more}
    void mapAll(void (*fn)(std::string)) const;
    /// Calls fn once per word, in iteration order.
    /// \example_of{scanner,Lexicon-more}
    void mapAll(void (*fn)(const std::string&)) const;

    /// An iterator at the first word.
    /// \example_of{scanner,Lexicon}
    iterator begin() const;
    /// The iterator past the last word.
    /// \example_of{scanner,Lexicon}
    iterator end() const;

#include "private/lexiconpriv.h"
};

/// An input iterator over a lexicon's words in ascending order.
/// \example_of{scanner,Lexicon}
class Lexicon::iterator {
public:
    /// Input iterator: one pass, reading only.
    using iterator_category = std::input_iterator_tag;
    /// The type of the values visited.
    using value_type = std::string;
    /// The distance type, unused by the traversal.
    using difference_type = std::ptrdiff_t;
    /// A pointer to a visited value.
    using pointer = const std::string*;
    /// What dereferencing yields.
    using reference = std::string;

    /// An iterator over no lexicon.
    /// \example_of{scanner,Lexicon}
    iterator();
    /// Whether both iterators are over the same lexicon and at the same word.
    /// \example_of{scanner,Lexicon}
    bool operator==(const iterator& rhs) const;
    /// The negation of ==.
    /// \example_of{scanner,Lexicon}
    bool operator!=(const iterator& rhs) const;
    /// The current word.
    /// \example_of{scanner,Lexicon}
    std::string operator*() const;
    /// Moves to the next word.
    /// \example_of{scanner,Lexicon}
    iterator& operator++();

private:
    friend class Lexicon;

    const Lexicon* owner;
    int wordIndex;
    std::string dawgPrefix;
    std::string setWord;
    const Edge* currentEdge;
    Stack<const Edge*> edgeStack;
    int setIndex;
    bool setUsedUp;

    bool dawgWordIsCurrent() const;
    bool dawgWordLessThan(const std::string& word) const;
    void advanceToNextEdge();
    void advanceToNextWordInDawg();
    void advanceToNextWordInSet();
};

#endif
