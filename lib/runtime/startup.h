#ifndef TARVO_RUNTIME_STARTUP_H
#define TARVO_RUNTIME_STARTUP_H

#include <exception>
#include <string>

/// The program body, defined by the application.
int Main();

/// Start-up flags; main() stores 1. The bit of value 2 asks for a final repaint().
extern int _mainFlags;

/// Makes errors catchable and runs Main(); an escaping ErrorException becomes
/// "Error: " and its message on standard error, and the result 1.
int mainWrapper();

/// "Error: " and the exception's what(), or "Error: unknown exception".
std::string escapedExceptionLine(std::exception_ptr escaped);

/// Writes escapedExceptionLine() to standard error; answers 1.
int reportEscapedException(std::exception_ptr escaped);

/// Runs body on the calling thread with crashes reported on standard error; an escaping
/// exception is reported and gives 1. Answers body's result.
int runInTerminal(int (*body)());

/// Runs Main() in the terminal (NOCONSOLE) or starts the console application; exits with Main's result.
[[noreturn]] void startupMain(int argc, char** argv);

/// The terminal run with catchable errors: mainWrapper() on the calling thread, then exit with its result.
[[noreturn]] void runMainWrapperInTerminal();

#endif
