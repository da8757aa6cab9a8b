// The console's text saved as plain text and coloured HTML, and the error line a run reports.
#include "viewfixture.h"

#include "qt/ConsoleRecorder-qt.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using ConsoleRecorderTest = ViewFixture;

}  // namespace

// Four pieces in three styles go in. The plain text must join them unchanged, while the HTML gives
// each piece a span in its style's colour and escapes <, > and &.
TEST_F(ConsoleRecorderTest, KeepsTheTextAndItsColoursEscaped) {
    view->appendString(QStringLiteral("Total <a & b> "), view->outputStyle());
    view->appendString(QStringLiteral("42\n"), view->inputStyle());
    view->appendString(QStringLiteral("Error: caf\u00e9\n"), view->errorStyle());
    view->appendString(QStringLiteral("done"), view->outputStyle());

    EXPECT_EQ(consolePlainText(view.get()), QStringLiteral("Total <a & b> 42\nError: caf\u00e9\ndone"));
    const QString html = consoleHtml(view.get());
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:#000000\">Total &lt;a &amp; b&gt; </span>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:#0000ff\">42\n</span>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:#ff0000\">Error: caf\u00e9\n</span>")))
        << html.toStdString();
    // The last piece has no newline, so its span must close directly before the end of the page.
    EXPECT_TRUE(html.endsWith(QStringLiteral("<span style=\"color:#000000\">done</span></pre>\n</body>\n</html>\n")));

    QTemporaryDir folder;
    const std::string text = folder.filePath("t.txt").toStdString();
    const std::string page = folder.filePath("t.html").toStdString();
    ASSERT_TRUE(writeTranscripts(view.get(), text, page));
    QFile file(QString::fromStdString(text));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The é went in as one character and must be stored as the two UTF-8 bytes c3 a9.
    EXPECT_EQ(file.readAll(), QByteArray("Total <a & b> 42\nError: caf\xc3\xa9\ndone"));
    // The folder "none" does not exist, so the text cannot be written and the call must report
    // failure even though the page's path is usable.
    EXPECT_FALSE(writeTranscripts(view.get(), folder.filePath("none/t.txt").toStdString(), page));
}

// Colour and wording must both match, and a later match replaces an earlier one.
TEST_F(ConsoleRecorderTest, TheMessageIsTheLastRedLineThatStartsWithError) {
    EXPECT_EQ(lastErrorLine(view.get()), "");
    view->appendString(QStringLiteral("Error: printed in black\n"), view->outputStyle());
    view->appendString(QStringLiteral("a warning in red\n"), view->errorStyle());
    // The black line has the right words and the red one the right colour, so neither counts.
    EXPECT_EQ(lastErrorLine(view.get()), "");
    view->appendString(QStringLiteral("Error: first\n"), view->errorStyle());
    view->appendString(QStringLiteral("partial line "), view->outputStyle());
    // The black text before it has no newline, so this red piece starts in the middle of a line.
    // The result must begin at "Error:" and leave the black part out.
    view->appendString(QStringLiteral("Error: the program crashed: division by zero\n"), view->errorStyle());
    view->appendString(QStringLiteral("more output\n"), view->outputStyle());
    EXPECT_EQ(lastErrorLine(view.get()), "Error: the program crashed: division by zero");
}
