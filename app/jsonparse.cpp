// The reader keeps the open arrays and dictionaries on an explicit stack, so
// nesting depth costs heap, not call stack. It consumes exactly the tokens a
// recursive descent would and raises the same messages.
#include "error.h"
#include "json.h"
#include "strlib.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kNotRecognized = "JSON element type passed to parseJSON not recognized.";
const char* const kArrayCommas = "Oops!  Commas need to separate elements in a JSON array.";
const char* const kDictionaryCommas = "Oops!  JSON dictionary entries should be comma-delimited.";
const char* const kColon = "Keys and values should be colon-separated.";

bool isPunctuation(const std::string& token, char mark) { return token.size() == 1 && token[0] == mark; }

/// An array or dictionary still being read.
struct OpenContainer {
    JSONElement* element;
    bool seen;
    std::string key;
};

class Reader {
public:
    // The stack lives in this frame, not in static storage: when a failure
    // ends the process, what it holds is still reachable and not a leak.
    explicit Reader(TokenScanner& source) : scanner(source) { stack.reserve(8); }

    ~Reader() {
        for (OpenContainer& open : stack) disposeJSON(open.element);
    }

    JSONElement* read() {
        while (true) {
            JSONElement* value = nullptr;
            if (!beginValue(value)) {
                if (stack.empty()) return value;
                store(value);
            }
            // Step the innermost container until it asks for its next value.
            JSONElement* closed = nullptr;
            while (finishOrAwait(closed)) {
                if (stack.empty()) return closed;
                store(closed);
            }
        }
    }

private:
    TokenScanner& scanner;
    std::vector<OpenContainer> stack;

    // Reads the token that begins a value. Returns true when it opened a
    // container (pushed on the stack), false with a scalar or null in value.
    bool beginValue(JSONElement*& value) {
        std::string token = scanner.nextToken();
        if (token.empty()) return false;
        unsigned char first = static_cast<unsigned char>(token[0]);
        if (std::isdigit(first)) {
            int number = stringToInteger(token);
            value = newElement(JSONInteger);
            value->value.intValue = number;
        } else if (token == "true" || token == "false") {
            value = newElement(JSONBoolean);
            value->value.boolValue = token == "true";
        } else if (first == '"') {
            value = newElement(JSONString);
            value->value.stringValue = new std::string(std::move(token));
        } else if (isPunctuation(token, '[')) {
            JSONElement* array = newElement(JSONArray);
            array->value.arrayValue = new Vector<JSONElement*>();
            stack.push_back({array, false, std::string()});
            return true;
        } else if (isPunctuation(token, '{')) {
            JSONElement* dictionary = newElement(JSONDictionary);
            dictionary->value.dictionaryValue = new Map<std::string, JSONElement*>();
            stack.push_back({dictionary, false, std::string()});
            return true;
        } else {
            error(kNotRecognized);
        }
        return false;
    }

    static JSONElement* newElement(JSONType type) {
        JSONElement* element = new JSONElement;
        element->type = type;
        return element;
    }

    // Puts a finished value into the innermost open container.
    void store(JSONElement* value) {
        OpenContainer& open = stack.back();
        open.seen = true;
        if (open.element->type == JSONArray) {
            open.element->value.arrayValue->add(value);
        } else {
            JSONElement*& slot = (*open.element->value.dictionaryValue)[open.key];
            disposeJSON(slot);
            slot = value;
        }
    }

    // The innermost container either closes (true, the container in closed)
    // or has consumed what comes before its next value (false).
    bool finishOrAwait(JSONElement*& closed) {
        OpenContainer& open = stack.back();
        bool isArray = open.element->type == JSONArray;
        std::string token = scanner.nextToken();
        if (isPunctuation(token, isArray ? ']' : '}')) {
            closed = open.element;
            stack.pop_back();
            return true;
        }
        if (open.seen && !isPunctuation(token, ',')) error(isArray ? kArrayCommas : kDictionaryCommas);
        if (!open.seen) scanner.saveToken(std::move(token));
        if (!isArray) {
            open.key = scanner.nextToken();
            if (!isPunctuation(scanner.nextToken(), ':')) error(kColon);
        }
        return false;
    }
};

}  // namespace

JSONElement* parseJSON(TokenScanner& scanner) {
    Reader reader(scanner);
    return reader.read();
}
