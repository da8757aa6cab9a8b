// Console backend for builds without a window system: the program body runs
// once on the calling thread with catchable errors.
#include "consolebackend.h"
#include "startup.h"

void CustomApplicationMain(int, char**) { runMainWrapperInTerminal(); }
