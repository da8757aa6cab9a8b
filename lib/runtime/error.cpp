#include "error.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

bool _errorsAreCatchable = false;

ErrorException::ErrorException(std::string text) : message(std::move(text)) {}

ErrorException::~ErrorException() noexcept {}

std::string ErrorException::getMessage() const { return message; }

void error(std::string msg) {
    if (_errorsAreCatchable) throw ErrorException(msg);
    std::cerr << "Error: " << msg << std::endl;
    std::exit(1);
}
