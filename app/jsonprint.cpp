// Printing and freeing walk the tree with explicit stacks, so any nesting
// depth is safe.
#include "json.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

using Dictionary = Map<std::string, JSONElement*>;

void appendInteger(std::string& out, int n) {
    char digits[16];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr);
}

/// An array or dictionary whose members are being printed.
struct PrintFrame {
    const JSONElement* element;
    int index;
};

}  // namespace

void prettyPrintJSON(const JSONElement* element, std::string& out) {
    std::vector<PrintFrame> frames;
    std::vector<Dictionary::iterator> keys;
    while (true) {
        // Print element; containers open a frame and print their members below.
        if (element != nullptr) {
            switch (element->type) {
            case JSONInteger:
                appendInteger(out, element->value.intValue);
                break;
            case JSONString:
                out += *element->value.stringValue;
                break;
            case JSONBoolean:
                out += element->value.boolValue ? "true" : "false";
                break;
            case JSONArray:
                out.push_back('[');
                frames.push_back({element, 0});
                break;
            case JSONDictionary:
                out.push_back('{');
                frames.push_back({element, 0});
                keys.push_back(element->value.dictionaryValue->begin());
                break;
            }
        }
        element = nullptr;
        // Find the next member to print, closing finished containers.
        while (element == nullptr && !frames.empty()) {
            PrintFrame& frame = frames.back();
            if (frame.element->type == JSONArray) {
                const Vector<JSONElement*>& array = *frame.element->value.arrayValue;
                if (frame.index < array.size()) {
                    if (frame.index > 0) out.push_back(',');
                    element = array.get(frame.index++);
                    if (element == nullptr) continue;
                    break;
                }
                out.push_back(']');
            } else {
                const Dictionary& dictionary = *frame.element->value.dictionaryValue;
                Dictionary::iterator& it = keys.back();
                if (frame.index < dictionary.size()) {
                    if (frame.index++ > 0) out.push_back(',');
                    const std::string& key = *it;
                    out += key;
                    out.push_back(':');
                    element = dictionary.get(key);
                    ++it;
                    if (element == nullptr) continue;
                    break;
                }
                out.push_back('}');
                keys.pop_back();
            }
            frames.pop_back();
        }
        if (element == nullptr) return;
    }
}

void disposeJSON(JSONElement* element) {
    std::vector<JSONElement*> pending;
    while (element != nullptr) {
        switch (element->type) {
        case JSONString:
            delete element->value.stringValue;
            break;
        case JSONArray: {
            Vector<JSONElement*>* array = element->value.arrayValue;
            for (int i = 0; i < array->size(); i++) pending.push_back(array->get(i));
            delete array;
            break;
        }
        case JSONDictionary: {
            Dictionary* dictionary = element->value.dictionaryValue;
            Dictionary::iterator it = dictionary->begin();
            for (int i = 0; i < dictionary->size(); i++, ++it) pending.push_back(dictionary->get(*it));
            delete dictionary;
            break;
        }
        default:
            break;
        }
        delete element;
        element = nullptr;
        while (element == nullptr && !pending.empty()) {
            element = pending.back();
            pending.pop_back();
        }
    }
}
