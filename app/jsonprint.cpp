// Printing and freeing recurse while the value is shallow and fall back to
// walks with explicit stacks for deep values, so any nesting depth is safe.
#include "json.h"
#include "jsonsink.h"
#include "jsonstore.h"

#include <cstddef>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Dictionary = Map<std::string, JSONElement*>;
using Entry = std::pair<const std::string*, const JSONElement*>;

/// Nesting handled by recursion before the explicit stacks take over.
constexpr int kMaxRecursion = 200;

void appendScalar(const JSONElement* element, JSONSink& out) {
    switch (element->type) {
    case JSONInteger: out.putInteger(element->value.intValue); break;
    case JSONString: out.put(*element->value.stringValue); break;
    case JSONBoolean:
        if (element->value.boolValue) {
            out.put("true", 4);
        } else {
            out.put("false", 5);
        }
        break;
    default: break;
    }
}

/// An array or dictionary whose members are being printed: next is the
/// index of the next array member, or of the dictionary's next entry in the
/// shared entry stack.
struct PrintFrame {
    const JSONElement* element;
    size_t next;
};

class DeepPrinter {
public:
    explicit DeepPrinter(JSONSink& target) : out(target) {}

    void print(const JSONElement* element) {
        while (true) {
            open(element);
            element = nextMember();
            if (element == nullptr) return;
        }
    }

private:
    JSONSink& out;
    std::vector<PrintFrame> frames;
    // The entries of the open dictionaries in key order; the innermost
    // dictionary's are at the top.
    std::vector<Entry> entries;

    // Prints a scalar, or the opening of a container and a frame for it.
    void open(const JSONElement* element) {
        switch (element->type) {
        case JSONArray:
            out.put('[');
            frames.push_back({element, 0});
            break;
        case JSONDictionary:
            out.put('{');
            frames.push_back({element, entries.size()});
            element->value.dictionaryValue->mapAll(
                [this](const std::string& key, JSONElement* value) { entries.emplace_back(&key, value); });
            break;
        default: appendScalar(element, out); break;
        }
    }

    // The next member to print, after its separator and key; closes the
    // containers that are done. Null when the whole value is printed.
    const JSONElement* nextMember() {
        while (!frames.empty()) {
            PrintFrame& frame = frames.back();
            if (frame.element->type == JSONArray) {
                const Vector<JSONElement*>& array = *frame.element->value.arrayValue;
                // Null members (none come from the reader) print nothing.
                while (frame.next < static_cast<size_t>(array.size())) {
                    if (frame.next > 0) out.put(',');
                    const JSONElement* member = array[static_cast<int>(frame.next++)];
                    if (member != nullptr) return member;
                }
                out.put(']');
            } else {
                size_t first = entries.size() - static_cast<size_t>(frame.element->value.dictionaryValue->size());
                while (frame.next < entries.size()) {
                    const Entry& entry = entries[frame.next++];
                    if (frame.next - 1 > first) out.put(',');
                    out.put(*entry.first);
                    out.put(':');
                    if (entry.second != nullptr) return entry.second;
                }
                out.put('}');
                entries.resize(first);
            }
            frames.pop_back();
        }
        return nullptr;
    }
};

void printDeep(const JSONElement* element, JSONSink& out) {
    DeepPrinter printer(out);
    printer.print(element);
}

void printShallow(const JSONElement* element, JSONSink& out, int depth);

// A member: a scalar is printed here, without a call.
inline void printMember(const JSONElement* member, JSONSink& out, int depth) {
    if (member != nullptr && member->type != JSONArray && member->type != JSONDictionary) {
        appendScalar(member, out);
    } else {
        printShallow(member, out, depth);
    }
}

// Recursion up to depth, then the explicit stack.
void printShallow(const JSONElement* element, JSONSink& out, int depth) {
    if (element == nullptr) return;
    if (element->type == JSONArray) {
        if (depth == 0) return printDeep(element, out);
        const Vector<JSONElement*>& array = *element->value.arrayValue;
        out.put('[');
        for (int i = 0; i < array.size(); i++) {
            if (i > 0) out.put(',');
            printMember(array[i], out, depth - 1);
        }
        out.put(']');
    } else if (element->type == JSONDictionary) {
        if (depth == 0) return printDeep(element, out);
        out.put('{');
        bool first = true;
        element->value.dictionaryValue->mapAll([&](const std::string& key, const JSONElement* value) {
            if (!first) out.put(',');
            first = false;
            out.put(key);
            out.put(':');
            printMember(value, out, depth - 1);
        });
        out.put('}');
    } else {
        appendScalar(element, out);
    }
}

// Frees what element's value points to, handing its members to pending.
void disposeValue(JSONElement* element, std::vector<JSONElement*>& pending, JSONStore& store) {
    switch (element->type) {
    case JSONString: store.give(element->value.stringValue); break;
    case JSONArray: {
        Vector<JSONElement*>* array = element->value.arrayValue;
        for (int i = 0; i < array->size(); i++) pending.push_back((*array)[i]);
        store.give(array);
        break;
    }
    case JSONDictionary: {
        Dictionary* dictionary = element->value.dictionaryValue;
        store.drain(dictionary, [&pending](const std::string&, JSONElement* value) { pending.push_back(value); });
        break;
    }
    default: break;
    }
}

void disposeDeep(JSONElement* element, JSONStore& store) {
    std::vector<JSONElement*> pending;
    while (true) {
        if (element != nullptr) {
            disposeValue(element, pending, store);
            store.give(element);
        }
        if (pending.empty()) return;
        element = pending.back();
        pending.pop_back();
    }
}

void disposeShallow(JSONElement* element, int depth, JSONStore& store);

// A member: a scalar is freed here, without a call.
inline void disposeMember(JSONElement* member, int depth, JSONStore& store) {
    if (member == nullptr) return;
    if (member->type == JSONArray || member->type == JSONDictionary) return disposeShallow(member, depth, store);
    if (member->type == JSONString) store.give(member->value.stringValue);
    store.give(member);
}

// Recursion up to depth, then the explicit stack.
void disposeShallow(JSONElement* element, int depth, JSONStore& store) {
    if (element == nullptr) return;
    switch (element->type) {
    case JSONString: store.give(element->value.stringValue); break;
    case JSONArray: {
        if (depth == 0) return disposeDeep(element, store);
        Vector<JSONElement*>* array = element->value.arrayValue;
        for (int i = 0; i < array->size(); i++) disposeMember((*array)[i], depth - 1, store);
        store.give(array);
        break;
    }
    case JSONDictionary: {
        if (depth == 0) return disposeDeep(element, store);
        Dictionary* dictionary = element->value.dictionaryValue;
        store.drain(dictionary, [depth, &store](const std::string&, JSONElement* value) {
            disposeMember(value, depth - 1, store);
        });
        break;
    }
    default: break;
    }
    store.give(element);
}

// How the print-and-free walk frees parts: one at a time, or not at all when
// the whole store is emptied after the walk.
struct FreeEach {
    JSONStore& store;
    template <typename Part>
    void free(Part* part) {
        store.give(part);
    }
    template <typename Function>
    void drain(Dictionary* dictionary, Function fn) {
        store.drain(dictionary, fn);
    }
};
struct FreeAtEnd {
    JSONStore& store;
    template <typename Part>
    void free(Part* part) {
        JSONStore::destroy(part);
    }
    template <typename Function>
    void drain(Dictionary* dictionary, Function fn) {
        store.drainAndForget(dictionary, fn);
    }
};

template <typename Freer>
void printAndDisposeShallow(JSONElement* element, JSONSink& out, int depth, Freer& freer);

// A member, printed and freed; a scalar without a call.
template <typename Freer>
inline void printAndDisposeMember(JSONElement* member, JSONSink& out, int depth, Freer& freer) {
    if (member == nullptr) return;
    switch (member->type) {
    case JSONArray:
    case JSONDictionary: return printAndDisposeShallow(member, out, depth, freer);
    case JSONString:
        out.put(*member->value.stringValue);
        freer.free(member->value.stringValue);
        break;
    default: appendScalar(member, out); break;
    }
    freer.free(member);
}

// One walk that prints each member and then frees it; a value deeper than
// depth is printed whole by the explicit stack, then freed.
template <typename Freer>
void printAndDisposeShallow(JSONElement* element, JSONSink& out, int depth, Freer& freer) {
    if (depth == 0) {
        printDeep(element, out);
        disposeDeep(element, freer.store);
        return;
    }
    if (element->type == JSONArray) {
        Vector<JSONElement*>* array = element->value.arrayValue;
        out.put('[');
        for (int i = 0; i < array->size(); i++) {
            if (i > 0) out.put(',');
            printAndDisposeMember((*array)[i], out, depth - 1, freer);
        }
        out.put(']');
        freer.free(array);
    } else {
        Dictionary* dictionary = element->value.dictionaryValue;
        JSONStore::prefetch(dictionary);
        out.put('{');
        bool first = true;
        freer.drain(dictionary, [&](const std::string& key, JSONElement* value) {
            if (!first) out.put(',');
            first = false;
            out.put(key);
            out.put(':');
            printAndDisposeMember(value, out, depth - 1, freer);
        });
        out.put('}');
    }
    freer.free(element);
}

}  // namespace

void prettyPrintJSON(const JSONElement* element, std::string& out) {
    if (element == nullptr) return;
    JSONSink sink;
    printShallow(element, sink, kMaxRecursion);
    if (sink.failed()) throw std::bad_alloc();
    sink.moveTo(out);
}

void printAndDisposeJSON(JSONElement* element, std::ostream& out) {
    if (element == nullptr) return;
    JSONSink sink;
    JSONStore& store = JSONStore::local();
    if (store.holdsOnly(element)) {
        // Its parts are every part in use: they are left where they are and
        // the store is emptied at once.
        FreeAtEnd freer{store};
        try {
            printAndDisposeMember(element, sink, kMaxRecursion, freer);
        } catch (...) {
            store.forgetAll();
            throw;
        }
        store.forgetAll();
    } else {
        FreeEach freer{store};
        printAndDisposeMember(element, sink, kMaxRecursion, freer);
    }
    sink.put('\n');
    if (sink.failed()) throw std::bad_alloc();
    out.write(sink.data(), static_cast<std::streamsize>(sink.size()));
}

void disposeJSON(JSONElement* element) {
    if (element != nullptr) disposeShallow(element, kMaxRecursion, JSONStore::local());
}
