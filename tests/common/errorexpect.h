#ifndef TARVO_TESTS_ERROREXPECT_H
#define TARVO_TESTS_ERROREXPECT_H

#include "error.h"
#include <gtest/gtest.h>
#include <string>

/// The lines that show a failure's places after its message, as a death test's pattern.
/// Windows shows no places (and GoogleTest's simple patterns there have no groups).
#ifdef _WIN32
constexpr const char* kPlacesPattern = "";
#else
constexpr const char* kPlacesPattern = "(  [^\n]*\n)*";
#endif

/// Runs action with catchable errors and returns the message it failed with, or "".
template <typename Action>
std::string errorMessageOf(Action action) {
    _errorsAreCatchable = true;
    try {
        action();
    } catch (const ErrorException& e) {
        return e.getMessage();
    }
    return "";
}

#endif
