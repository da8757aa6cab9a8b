// The console's text saved as plain text and as coloured HTML.
#include "ConsoleRecorder-qt.h"

#include "ConsoleTextView-qt.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QString colourName(const QTextCharFormat& format) { return format.foreground().color().name(QColor::HexRgb); }

bool writeFile(const std::string& path, const QString& text) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = text.toUtf8();
    // The last buffered bytes are written by flush, so its failure counts too.
    if (file.write(bytes) != bytes.size() || !file.flush()) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

QString consolePlainText(const ConsoleTextView* view) { return view->document()->toPlainText(); }

QString consoleHtml(const ConsoleTextView* view) {
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Console Window</title>\n"
        "<style>pre { font-family: monospace; white-space: pre-wrap; }</style>\n</head>\n<body>\n<pre>");
    QString colour;
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, run.toHtmlEscaped());
        run.clear();
    };
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block != view->document()->begin()) run += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString name = colourName(fragment.charFormat());
            if (name != colour) {
                flush();
                colour = name;
            }
            run += fragment.text();
        }
    }
    flush();
    html += QStringLiteral("</pre>\n</body>\n</html>\n");
    return html;
}

bool writeTranscripts(const ConsoleTextView* view, const std::string& textPath, const std::string& htmlPath) {
    const bool text = writeFile(textPath, consolePlainText(view));
    return writeFile(htmlPath, consoleHtml(view)) && text;
}

std::string lastErrorLine(const ConsoleTextView* view) {
    const QString errorColour = colourName(view->errorStyle());
    QString found;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (colourName(fragment.charFormat()) != errorColour) continue;
            // A fragment lies within one line; the message may start mid-line.
            if (fragment.text().startsWith(QStringLiteral("Error: "))) found = fragment.text();
        }
    }
    return found.toStdString();
}
