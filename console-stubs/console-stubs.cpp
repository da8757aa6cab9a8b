// Link this object in place of the library's console settings to make them no-ops.
#include <string>

void setConsoleFont(const std::string&) {}

void setConsoleSize(double, double) {}
