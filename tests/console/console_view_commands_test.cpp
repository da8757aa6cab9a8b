// The console's Find, Save Output As and what a screen reader reads.
#include "viewfixture.h"

#include <QAccessible>
#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <string>

namespace {

using ConsoleFindTest = ViewFixture;

// Positions count through the whole text, breaks included. "a needle\n" takes 0 to 8, so NEEDLE
// starts at 9; "NEEDLE b\n" and "no match\n" take nine each, so the last line starts at 27 and its
// match at 29.
TEST_F(ConsoleFindTest, FindsWithoutRegardToCaseForwardAndBackWrappingAround) {
    view->appendString(QStringLiteral("a needle\nNEEDLE b\nno match\nx NeEdLe\n"), view->outputStyle());
    const struct {
        const char* name;
        bool backward;
        int start;
        int end;
    } steps[] = {
        {"from the end, wrapping to the first", false, 2, 8}, {"the next, in capitals", false, 9, 15},
        {"the next, in mixed case", false, 29, 35},           {"past the last, back to the first", false, 2, 8},
        {"back from the first, to the last", true, 29, 35},   {"back again", true, 9, 15},
    };
    // The order matters: each search starts from the selection the step before left. From 2 to 8,
    // searching back finds nothing earlier and wraps to 29.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(view->find(QStringLiteral("needle"), step.backward));
        EXPECT_EQ(view->selectionStart(), step.start);
        EXPECT_EQ(view->selectionEnd(), step.end);
    }
    // A failed search returns false and leaves the last match, 9 to 15, selected.
    EXPECT_FALSE(view->find(QStringLiteral("haystack")));
    EXPECT_EQ(view->selectionStart(), 9);
    EXPECT_EQ(view->selectedText(), QStringLiteral("NEEDLE"));
}

TEST_F(ConsoleFindTest, FoundTextFarAboveIsScrolledIntoView) {
    view->resize(300, 200);
    view->show();
    std::string text = "the needle\n";
    // Two thousand lines push the first one far out of a 200-pixel-high view, which follows the
    // appended text down.
    for (int i = 0; i < 2000; i++) text += "line " + std::to_string(i) + "\n";
    view->appendString(QString::fromStdString(text), view->outputStyle());
    // Position 4 is the 'n' of "needle". It has to be out of view first, or the checks after the
    // search would prove nothing.
    ASSERT_FALSE(view->viewport()->rect().contains(view->positionRect(4)));
    ASSERT_TRUE(view->find(QStringLiteral("NEEDLE")));
    EXPECT_TRUE(view->viewport()->rect().contains(view->positionRect(4)));
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
}

using ConsoleSaveTest = ViewFixture;

TEST_F(ConsoleSaveTest, SavesTheKeptTextAsUtf8WithTheTrimmedNoteAndLongLinesWhole) {
    // A limit of 20 against 30 numbered lines makes the view drop early output, so the saved file
    // must open with the note.
    view->setOutputLimit(20, 1 << 20);
    std::string lines;
    for (int i = 0; i < 30; i++) lines += "line " + std::to_string(i) + "\n";
    view->appendString(QString::fromStdString(lines), view->outputStyle());
    const std::string longLine(3000, 'y');
    view->appendString(QString::fromStdString(longLine + "\n"), view->outputStyle());
    view->appendString(QStringLiteral("\u65e5\u672c\u8a9e \U0001F600\n"), view->errorStyle());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    ASSERT_TRUE(view->saveOutput(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();
    const std::string note = "[earlier output trimmed]\n";
    // The expected UTF-8 bytes: three for each of the three Japanese characters and four for the
    // emoji, which a QString holds as two units.
    const std::string end = longLine + "\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80\n";
    // Keeps the length of the middle part from wrapping below zero, and makes sure that some
    // numbered lines were kept.
    ASSERT_GT(saved.size(), note.size() + end.size());
    EXPECT_EQ(saved.substr(0, note.size()), note);
    EXPECT_EQ(saved.substr(saved.size() - end.size()), end);
    // What lies between is the end of the numbered lines, from the start of one of them.
    const std::string middle = saved.substr(note.size(), saved.size() - note.size() - end.size());
    EXPECT_EQ(middle.substr(0, 5), "line ");
    // The middle must equal the tail of the numbered lines, so there is no gap before the long
    // line. How many lines survive is left open.
    EXPECT_EQ(lines.substr(lines.size() - middle.size()), middle);
    EXPECT_FALSE(view->saveOutput(dir.filePath(QStringLiteral("no-such-folder/saved.txt"))));
}

using ConsoleAccessibilityTest = ViewFixture;

TEST_F(ConsoleAccessibilityTest, AScreenReaderReadsTheTextTheCursorAndTheSelection) {
    view->appendString(QStringLiteral("Name? "), view->outputStyle());
    view->appendString(QStringLiteral("oops\n"), view->errorStyle());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Name? oops\n"));
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // "Name? " is six characters and "oops\n" five, so the cursor at 11 stands after the last
    // break.
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(6, 10), QStringLiteral("oops"));
    EXPECT_EQ(text->cursorPosition(), 11);
    // The first argument is the index of the selection, the others its start and its end, which is
    // not included: 0 to 4 gives "Name".
    text->setSelection(0, 0, 4);
    EXPECT_EQ(view->selectedText(), QStringLiteral("Name"));
    int start = -1;
    int end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // Moving the cursor through the interface must also drop the selection, so the count goes back
    // to 0.
    text->setCursorPosition(2);
    EXPECT_EQ(view->cursorPosition(), 2);
    EXPECT_EQ(text->selectionCount(), 0);
}

}  // namespace

using ConsoleFontFallbackTest = ViewFixture;

// Needs a font with these scripts installed (tools/install-deps.sh); without one they show as empty boxes.
TEST_F(ConsoleFontFallbackTest, JapaneseChineseAndKoreanTextGetsGlyphs) {
    const QString lines[] = {
        QStringLiteral("\u3053\u3093\u306b\u3061\u306f \u65e5\u672c\u8a9e"),
        QStringLiteral("\u4e2d\u6587 \u6c49\u5b57"),
        QStringLiteral("\ud55c\uad6d\uc5b4"),
    };
    for (const QString& line : lines) view->appendString(line + QLatin1Char('\n'), view->outputStyle());
    for (int line = 0; line < 3; line++) {
        SCOPED_TRACE(lines[line].toStdString());
        const QList<QGlyphRun> runs = view->lineLayout(line)->glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            // Glyph 0 is what a font gives for a character it lacks. A line may be split into runs
            // with different fonts, so a failure names the run's font.
            for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
        }
    }
}

using ConsoleInputMethodTest = ViewFixture;

TEST_F(ConsoleInputMethodTest, TextBeingComposedShowsAtTheEndUntilCommittedAsInput) {
    view->appendString(QStringLiteral("Name? "), view->outputStyle());
    // Moves the cursor into the output, so composed text at position 6 shows that it was
    // redirected to the end and not just left where the cursor was.
    view->setSelection(1, 1);
    QInputMethodEvent composing(QStringLiteral("\u306b\u307b"), {});
    view->inputMethodEvent(&composing);
    const ConsoleLineStore& lines = view->lines();
    // Text being composed lives only in the layout of the last line; toPlainText must not contain
    // it until it is committed.
    EXPECT_EQ(view->lineLayout(lines.lineCount() - 1)->preeditAreaText(), QStringLiteral("\u306b\u307b"));
    EXPECT_EQ(view->lineLayout(lines.lineCount() - 1)->preeditAreaPosition(), 6);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Name? "));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u65e5\u672c"));
    view->inputMethodEvent(&committed);
    EXPECT_TRUE(view->lineLayout(lines.lineCount() - 1)->preeditAreaText().isEmpty());
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Name? \u65e5\u672c"));
    // Six characters of output and two of input: the committed text counts as typed, not as
    // printed.
    EXPECT_EQ(styles(), "ooooooii");
}
