#ifndef TARVO_CONSOLE_QT_CONSOLEFONTFILE_QT_H
#define TARVO_CONSOLE_QT_CONSOLEFONTFILE_QT_H

#include <string>

/// The console font file in the user's home directory from the password database; empty without one.
std::string consoleFontFilePath();
/// Puts the point size in the font file's first line, keeping its font name and further lines.
void writeConsoleFontPointSize(int pointSize);

#endif
