#ifndef TARVO_TOOLS_TARVO_RUN_CHILDRUN_H
#define TARVO_TOOLS_TARVO_RUN_CHILDRUN_H

#include "options.h"
#include "resultjson.h"

/// Runs the program in its console run on the offscreen platform, as the
/// options say (file paths absolute), and waits for it or its time-out.
/// execError is set to errno when the program could not be started.
RunResult runProgram(const Options& options, int& execError);

#endif
