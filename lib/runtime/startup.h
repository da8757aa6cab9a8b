#ifndef TARVO_RUNTIME_STARTUP_H
#define TARVO_RUNTIME_STARTUP_H

/// The program body, defined by the application.
int Main();

/// Start-up flags; main() stores 1. The bit of value 2 asks for a final repaint().
extern int _mainFlags;

/// Makes errors catchable and runs Main(); an escaping ErrorException becomes
/// "Error: " and its message on standard error, and the result 1.
int mainWrapper();

/// Runs Main() in the terminal (NOCONSOLE) or starts the console application; exits.
[[noreturn]] void startupMain(int argc, char** argv);

/// The terminal run with catchable errors: mainWrapper() on the calling thread.
void runMainWrapperInTerminal();

#endif
