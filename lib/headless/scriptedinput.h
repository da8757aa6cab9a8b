#ifndef TARVO_HEADLESS_SCRIPTEDINPUT_H
#define TARVO_HEADLESS_SCRIPTEDINPUT_H

#include <string>
#include <vector>

/// The lines of a headless run's input file, typed into the console one at a
/// time as the program blocks reading.
namespace headless {

/// The lines of an input file's text, each without its "\n" or "\r\n"; an
/// empty last line (the text's final newline) is dropped.
std::vector<std::string> splitInputLines(const std::string& text);

/// Reads the input file's lines (before the program thread starts; once).
void loadInputLines();

/// The program is about to block reading: counts the read and answers the
/// next line to type in line; false when none is left.
bool nextInputLine(std::string& line);

/// Sends the counts of reads and lines typed now (they go out at most every
/// 10 ms while typing runs, and when the input runs out).
void reportInputCounts();

}  // namespace headless

#endif
