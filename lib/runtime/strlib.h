#ifndef TARVO_RUNTIME_STRLIB_H
#define TARVO_RUNTIME_STRLIB_H

/// \file
/// Conversions between numbers and strings, and string tests.

#include <string>

/// Decimal text of n.
std::string integerToString(int n);
/// n parsed as a decimal int; surrounding whitespace allowed. Fails through error().
int stringToInteger(std::string str);
/// d in general notation, 6 significant digits, upper-case exponent.
std::string realToString(double d);
/// str parsed as a double; surrounding whitespace allowed. Fails through error().
double stringToReal(std::string str);

/// str with its letters in upper case.
std::string toUpperCase(std::string str);
/// str with its letters in lower case.
std::string toLowerCase(std::string str);
/// True when both strings have the same length and match ignoring ASCII case.
bool equalsIgnoreCase(std::string s1, std::string s2);

/// Whether str begins with prefix.
bool startsWith(std::string str, std::string prefix);
/// Whether str begins with the character prefix.
bool startsWith(std::string str, char prefix);
/// Whether str ends with suffix.
bool endsWith(std::string str, std::string suffix);
/// Whether str ends with the character suffix.
bool endsWith(std::string str, char suffix);

/// str without leading and trailing whitespace.
std::string trim(std::string str);

#endif
