// Printing and freeing walk the tree with explicit stacks, so any nesting
// depth is safe.
#include "json.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace {

using Dictionary = Map<std::string, JSONElement*>;
using Entry = std::pair<const std::string*, const JSONElement*>;

void appendInteger(std::string& out, int n) {
    char digits[16];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr);
}

/// An array or dictionary whose members are being printed. A dictionary's
/// entries, in key order, sit in the shared entry stack from firstEntry on.
struct PrintFrame {
    const JSONElement* element;
    int next;
    size_t firstEntry;
};

class Printer {
public:
    explicit Printer(std::string& target) : out(target), frames(scratchFrames()), entries(scratchEntries()) {
        frames.clear();
        entries.clear();
    }

    void print(const JSONElement* element) {
        while (true) {
            open(element);
            element = nextMember();
            if (element == nullptr) return;
        }
    }

private:
    std::string& out;
    std::vector<PrintFrame>& frames;
    std::vector<Entry>& entries;

    // Kept from value to value so that printing allocates no stacks.
    static std::vector<PrintFrame>& scratchFrames() {
        static thread_local std::vector<PrintFrame> kept;
        return kept;
    }
    static std::vector<Entry>& scratchEntries() {
        static thread_local std::vector<Entry> kept;
        return kept;
    }

    // Prints a scalar, or the opening of a container and a frame for it.
    void open(const JSONElement* element) {
        switch (element->type) {
        case JSONInteger: appendInteger(out, element->value.intValue); break;
        case JSONString: out += *element->value.stringValue; break;
        case JSONBoolean: out += element->value.boolValue ? "true" : "false"; break;
        case JSONArray:
            out.push_back('[');
            frames.push_back({element, 0, 0});
            break;
        case JSONDictionary:
            out.push_back('{');
            frames.push_back({element, 0, entries.size()});
            element->value.dictionaryValue->mapAll(
                [this](const std::string& key, JSONElement* value) { entries.emplace_back(&key, value); });
            break;
        }
    }

    // The next member to print, after its separator and key; closes the
    // containers that are done. Null when the whole value is printed.
    const JSONElement* nextMember() {
        while (!frames.empty()) {
            PrintFrame& frame = frames.back();
            if (frame.element->type == JSONArray) {
                const Vector<JSONElement*>& array = *frame.element->value.arrayValue;
                if (frame.next < array.size()) {
                    if (frame.next > 0) out.push_back(',');
                    return array[frame.next++];
                }
                out.push_back(']');
            } else {
                size_t index = frame.firstEntry + static_cast<size_t>(frame.next);
                if (index < entries.size()) {
                    if (frame.next++ > 0) out.push_back(',');
                    out += *entries[index].first;
                    out.push_back(':');
                    return entries[index].second;
                }
                out.push_back('}');
                entries.resize(frame.firstEntry);
            }
            frames.pop_back();
        }
        return nullptr;
    }
};

}  // namespace

void prettyPrintJSON(const JSONElement* element, std::string& out) {
    if (element == nullptr) return;
    Printer printer(out);
    printer.print(element);
}

void disposeJSON(JSONElement* element) {
    // disposeJSON never calls itself, so one kept list serves every call.
    static thread_local std::vector<JSONElement*> pending;
    pending.clear();
    while (true) {
        if (element != nullptr) {
            switch (element->type) {
            case JSONString: delete element->value.stringValue; break;
            case JSONArray: {
                Vector<JSONElement*>* array = element->value.arrayValue;
                for (int i = 0; i < array->size(); i++) pending.push_back((*array)[i]);
                delete array;
                break;
            }
            case JSONDictionary: {
                Dictionary* dictionary = element->value.dictionaryValue;
                dictionary->mapAll([](const std::string&, JSONElement* value) { pending.push_back(value); });
                delete dictionary;
                break;
            }
            default: break;
            }
            delete element;
        }
        if (pending.empty()) return;
        element = pending.back();
        pending.pop_back();
    }
}
