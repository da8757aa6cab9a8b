#ifndef TARVO_TOOLS_TARVO_RUN_CHILDRUN_H
#define TARVO_TOOLS_TARVO_RUN_CHILDRUN_H

#include "options.h"
#include "reportchannel.h"
#include "resultjson.h"

#include <string>

/// Runs the program in its console run on the offscreen platform, as the
/// options say (file paths absolute), within its limits, and returns once
/// every process of the run is gone. When it cannot start, failure holds
/// the message and failureStatus what tarvo-run exits with.
RunResult runProgram(const Options& options, const ReportBounds& bounds, std::string& failure, int& failureStatus);

#endif
