#ifndef TARVO_RUNTIME_STRLIB_H
#define TARVO_RUNTIME_STRLIB_H

#include <string>

/// Decimal text of n.
std::string integerToString(int n);
/// n parsed as a decimal int; surrounding whitespace allowed. Fails through error().
int stringToInteger(std::string str);
/// d in general notation, 6 significant digits, upper-case exponent.
std::string realToString(double d);
/// str parsed as a double; surrounding whitespace allowed. Fails through error().
double stringToReal(std::string str);

std::string toUpperCase(std::string str);
std::string toLowerCase(std::string str);
/// True when both strings have the same length and match ignoring ASCII case.
bool equalsIgnoreCase(std::string s1, std::string s2);

bool startsWith(std::string str, std::string prefix);
bool startsWith(std::string str, char prefix);
bool endsWith(std::string str, std::string suffix);
bool endsWith(std::string str, char suffix);

/// str without leading and trailing whitespace.
std::string trim(std::string str);

#endif
