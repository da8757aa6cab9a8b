#ifndef QUILLET_JSON_H
#define QUILLET_JSON_H

#include "map.h"
#include "tokenscanner.h"
#include "vector.h"

#include <iosfwd>
#include <string>

enum JSONType {
    JSONInteger = 0,
    JSONString = 1,
    JSONBoolean = 2,
    JSONArray = 3,
    JSONDictionary = 4
};

/// One node of a parsed value; it owns what its value points to.
struct JSONElement {
    JSONType type;
    union {
        int intValue;
        std::string* stringValue;
        bool boolValue;
        Vector<JSONElement*>* arrayValue;
        Map<std::string, JSONElement*>* dictionaryValue;
    } value;
};

/// The message when a value does not fit in memory.
inline constexpr char kOutOfMemory[] = "Out of memory: this JSON value is too large.";

/// Reads one value; null when the input ends before a value begins.
JSONElement* parseJSON(TokenScanner& scanner);

/// Appends the compact form of element to out.
void prettyPrintJSON(const JSONElement* element, std::string& out);

/// Writes the compact form of element and a newline to out, freeing the
/// element as it goes; null is ignored. When the text does not fit in memory,
/// nothing is written, the element is freed all the same and std::bad_alloc
/// is thrown.
void printAndDisposeJSON(JSONElement* element, std::ostream& out);

/// Frees element and everything it owns; null is ignored.
void disposeJSON(JSONElement* element);

#endif
