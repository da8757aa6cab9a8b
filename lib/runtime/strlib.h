#ifndef TARVO_RUNTIME_STRLIB_H
#define TARVO_RUNTIME_STRLIB_H

/// \file
/// Conversions between numbers and strings, and string tests.

#include <string>

/// Decimal text of n.
/// \example_of{strings,numbers}
std::string integerToString(int n);
/// n parsed as a decimal int; surrounding whitespace allowed. Fails through error().
/// \example_of{strings,numbers}
int stringToInteger(std::string str);
/// d in general notation, 6 significant digits, upper-case exponent.
/// \example_of{strings,numbers}
std::string realToString(double d);
/// str parsed as a double; surrounding whitespace allowed. Fails through error().
/// \example_of{strings,numbers}
double stringToReal(std::string str);

/// str with its letters in upper case.
/// \example_of{strings,case}
std::string toUpperCase(std::string str);
/// str with its letters in lower case.
/// \example_of{strings,case}
std::string toLowerCase(std::string str);
/// True when both strings have the same length and match ignoring ASCII case.
/// \example_of{strings,case}
bool equalsIgnoreCase(std::string s1, std::string s2);

/// Whether str begins with prefix.
/// \example_of{strings,ends}
bool startsWith(std::string str, std::string prefix);
/// Whether str begins with the character prefix.
/// \example_of{strings,ends}
bool startsWith(std::string str, char prefix);
/// Whether str ends with suffix.
/// \example_of{strings,ends}
bool endsWith(std::string str, std::string suffix);
/// Whether str ends with the character suffix.
/// \example_of{strings,ends}
bool endsWith(std::string str, char suffix);

/// str without leading and trailing whitespace.
/// \example_of{strings,ends}
std::string trim(std::string str);

#endif
