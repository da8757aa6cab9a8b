/*
 * Reports a failure either by throwing, when _errorsAreCatchable is set, or by printing the
 * message and the places of the call chain and ending the process.
 */
#include "error.h"

#include "failureplaces.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

bool _errorsAreCatchable = false;

ErrorException::ErrorException(std::string text) : message(std::move(text)) {}

ErrorException::~ErrorException() noexcept {}

std::string ErrorException::getMessage() const { return message; }

const char* ErrorException::what() const noexcept { return message.c_str(); }

void error(std::string msg) {
    if (_errorsAreCatchable) throw ErrorException(msg);
    std::cerr << "Error: " << msg << std::endl;
    CallChain here;
    takeChainHere(here);
    showPlaces(describeChain(here));
    // exit does not unwind the stack, so destructors of the callers' local objects do not run.
    std::exit(1);
}
