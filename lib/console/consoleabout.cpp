// The About panel's version line. TARVO_BUILD_DATE comes from the build: SOURCE_DATE_EPOCH's date when set, else
// the day the build was configured, so that two builds of one commit are identical.
#include "consolebackend.h"

#ifndef TARVO_BUILD_DATE
#error "TARVO_BUILD_DATE must be defined by the build"
#endif

std::string aboutVersionText() { return "Info: Tarvo library built on " TARVO_BUILD_DATE; }
