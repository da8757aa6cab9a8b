// Windows names no frames: every address counts as the library's.
#include "placeframes.h"

std::vector<Frame> nameFrames(const CallChain&) { return {}; }

std::string shownFile(const std::string& path) { return path; }
