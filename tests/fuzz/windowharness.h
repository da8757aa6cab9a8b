#ifndef TARVO_TESTS_FUZZ_WINDOWHARNESS_H
#define TARVO_TESTS_FUZZ_WINDOWHARNESS_H

#include "gwindow.h"

#include <functional>

/// Runs action on a program thread while this (UI) thread serves the event
/// loop, the way a program runs; the first call makes the offscreen
/// application and one window. Errors are catchable on the program thread.
void onProgramThread(const std::function<void()>& action);

/// The window that the first call made.
GWindow& fuzzWindow();

#endif
