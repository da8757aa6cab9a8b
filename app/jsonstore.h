#ifndef QUILLET_JSONSTORE_H
#define QUILLET_JSONSTORE_H

#include "json.h"

#include <string>

// Every value is freed before the next one is read, so the reader takes its
// elements, strings and dictionaries from what the last value left behind.
// Everything handed out is an ordinary heap object: plain delete frees it too.

/// A new element of the given type; its value is unset.
JSONElement* takeElement(JSONType type);
/// A new string holding text.
std::string* takeString(const std::string& text);
/// A new array of count null elements.
Vector<JSONElement*>* takeArray(int count);
/// A new empty dictionary.
Map<std::string, JSONElement*>* takeDictionary();

/// Frees element alone (not what its value points to), keeping it for reuse.
void giveElement(JSONElement* element);
/// Frees text, keeping it for reuse.
void giveString(std::string* text);
/// Frees array, whose elements must be disposed already, keeping it for reuse.
void giveArray(Vector<JSONElement*>* array);
/// Frees dictionary, whose values must be disposed already, keeping it for reuse.
void giveDictionary(Map<std::string, JSONElement*>* dictionary);

#endif
