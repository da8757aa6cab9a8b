#ifndef TARVO_HEADLESS_SCRIPTEDINPUT_H
#define TARVO_HEADLESS_SCRIPTEDINPUT_H

#include <string>

/// The lines of a headless run's input file, typed into the console one at a
/// time as the program blocks reading.
namespace headless {

/// Reads the input file's lines (before the program thread starts; once).
void loadInputLines();

/// The program is about to block reading: reports the read and answers the
/// next line to type in line; false when none is left.
bool nextInputLine(std::string& line);

}  // namespace headless

#endif
