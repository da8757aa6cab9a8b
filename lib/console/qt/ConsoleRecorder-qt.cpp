// The console's text saved as plain text and as coloured HTML.
#include "ConsoleRecorder-qt.h"

#include "ConsoleTextView-qt.h"
#include "headlessrun.h"

namespace {

// The #rrggbb form serves both as the CSS value and as the key by which consoleHtml tells one
// colour from the next.
QString colourName(ConsoleStyle style) { return ConsoleTextView::colourOf(style).name(QColor::HexRgb); }

bool writeFile(const std::string& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return headless::writeRecordFile(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Calls visit(line, runStart, runEnd, style) for every style run of every line.
template <typename Visit>
void forEachRun(const ConsoleLineStore& lines, Visit visit) {
    // A run ends where the next one starts, or at the line's length for the last. Runs of no
    // length are skipped, so an empty line gets no visit at all and callers that care about lines
    // must notice the gap in the line numbers.
    for (int line = 0; line < lines.lineCount(); line++) {
        const auto runs = lines.lineRuns(line);
        const int length = lines.lineLength(line);
        for (size_t i = 0; i < runs.size(); i++) {
            const int end = i + 1 < runs.size() ? runs[i + 1].first : length;
            if (end > runs[i].first) visit(line, runs[i].first, end, runs[i].second);
        }
    }
}

}  // namespace

QString consolePlainText(const ConsoleTextView* view) { return view->toPlainText(); }

QString consoleHtml(const ConsoleTextView* view) {
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Console Window</title>\n"
        "<style>pre { font-family: monospace; white-space: pre-wrap; }</style>\n</head>\n<body>\n<pre>");
    const ConsoleLineStore& lines = view->lines();
    QString colour;
    QString run;
    // The span takes the value of colour at the moment of the call, so a change of colour has to
    // flush first and assign afterwards.
    auto flush = [&] {
        if (run.isEmpty()) return;
        html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, run.toHtmlEscaped());
        run.clear();
    };
    int shownLine = -1;
    QString text;
    forEachRun(lines, [&](int line, int from, int to, ConsoleStyle style) {
        while (shownLine < line) {
            if (shownLine >= 0) run += QLatin1Char('\n');
            shownLine++;
        }
        if (colourName(style) != colour) {
            flush();
            colour = colourName(style);
        }
        text = lines.lineText(line);
        run += text.mid(from, to - from);
    });
    // Empty lines at the end are never visited, so their breaks are added here.
    while (shownLine + 1 < lines.lineCount()) {
        if (shownLine >= 0) run += QLatin1Char('\n');
        shownLine++;
    }
    flush();
    html += QStringLiteral("</pre>\n</body>\n</html>\n");
    return html;
}

bool writeTranscripts(const ConsoleTextView* view, const std::string& textPath, const std::string& htmlPath) {
    const bool text = writeFile(textPath, consolePlainText(view));
    // The HTML write stands before the && so that it is still tried when the plain text could not
    // be written.
    return writeFile(htmlPath, consoleHtml(view)) && text;
}

std::string consoleStandardOutput(const ConsoleTextView* view) {
    // The closing prompt goes through standard output after the program's own text.
    static const std::string prompt = "\n\n[Program finished -- Hit RETURN to exit] ";
    const std::string& bytes = view->standardOutput();
    // The size is compared first because the subtraction is unsigned and would wrap round for
    // output shorter than the prompt.
    const bool prompted = bytes.size() >= prompt.size() && bytes.compare(bytes.size() - prompt.size(), prompt.size(), prompt) == 0;
    return prompted ? bytes.substr(0, bytes.size() - prompt.size()) : bytes;
}

std::string lastErrorLine(const ConsoleTextView* view) {
    const ConsoleLineStore& lines = view->lines();
    QString found;
    // Runs are visited from top to bottom and each match overwrites the one before, which leaves
    // the last.
    forEachRun(lines, [&](int line, int from, int to, ConsoleStyle style) {
        if (style != ConsoleStyle::Error) return;
        // A run lies within one line; the message may start mid-line.
        const QString run = lines.lineText(line).mid(from, to - from);
        if (run.startsWith(QStringLiteral("Error: "))) found = run;
    });
    return found.toStdString();
}
