#ifndef TARVO_CONSOLE_QT_CONSOLERECORDER_QT_H
#define TARVO_CONSOLE_QT_CONSOLERECORDER_QT_H

#include <QString>

#include <string>

class ConsoleTextView;

/// The console's text as the view holds it, in UTF-8.
QString consolePlainText(const ConsoleTextView* view);
/// The console's text as an HTML page, each run of text in its own colour.
QString consoleHtml(const ConsoleTextView* view);
/// Writes both forms; false when a file cannot be written.
bool writeTranscripts(const ConsoleTextView* view, const std::string& textPath, const std::string& htmlPath);
/// What the program wrote to standard output, without the closing prompt.
std::string consoleStandardOutput(const ConsoleTextView* view);
/// The last line that starts with "Error: " in the error colour, or "".
std::string lastErrorLine(const ConsoleTextView* view);

#endif
