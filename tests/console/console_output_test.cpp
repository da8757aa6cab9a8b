// The output limit: the oldest lines go, one grey line says so, and the
// committed boundary and editing carry on.
#include "viewfixture.h"

#include <QTest>

#include <string>

namespace {

class ConsoleOutputLimitTest : public ViewFixture {
protected:
    // Shows the numbers from the first up to but not including the last. The text ends in a line
    // break, so the store's final line is empty afterwards.
    void showLines(int from, int to, const char* prefix = "line ") {
        std::string text;
        for (int i = from; i < to; i++) text += prefix + std::to_string(i) + "\n";
        view->appendString(QString::fromStdString(text), view->outputStyle());
    }
    std::string lastLine() const {
        // Steps back over the empty line that follows the last break, so it needs text that ends
        // in one.
        const ConsoleLineStore& lines = view->lines();
        return lines.lineText(lines.lineCount() - 2).toStdString();
    }
};

TEST_F(ConsoleOutputLimitTest, OldestLinesGoBelowOneGreyLineAndTheNewestStay) {
    view->setOutputLimit(20, 1 << 20);
    for (int i = 0; i < 100; i += 7) showLines(i, i + 7);
    const ConsoleLineStore& lines = view->lines();
    EXPECT_LE(lines.lineCount(), 20);
    // The lower bound keeps a trim from throwing away much more than the limit asks for.
    EXPECT_GE(lines.lineCount(), 15);
    EXPECT_EQ(lines.lineText(0), QStringLiteral("[earlier output trimmed]"));
    // The note has 24 characters, and its line break makes 25.
    EXPECT_EQ(styles().substr(0, 25), std::string(24, 'g') + "\n");
    // The search starts at 1 to pass over the note at 0, so a match would be a second note.
    EXPECT_EQ(text().find("[earlier", 1), std::string::npos);
    EXPECT_EQ(lastLine(), "line 104");
    // The kept lines are the newest, in order.
    const int kept = lines.lineCount() - 2;
    EXPECT_EQ(lines.lineText(1).toStdString(), "line " + std::to_string(105 - kept));
    EXPECT_EQ(view->committedLength(), view->textLength());
}

TEST_F(ConsoleOutputLimitTest, TextBeyondTheCharacterLimitGoesByWholeLines) {
    // The line limit is far out of reach, so the trimming here comes from the 300 characters.
    view->setOutputLimit(1000000, 300);
    showLines(0, 200, "a line of output ");
    EXPECT_LE(view->textLength(), 300);
    EXPECT_GT(view->textLength(), 200);
    EXPECT_EQ(view->lines().lineText(0), QStringLiteral("[earlier output trimmed]"));
    EXPECT_TRUE(view->lines().lineText(1).startsWith(QStringLiteral("a line of output ")));
    EXPECT_EQ(lastLine(), "a line of output 199");
}

TEST_F(ConsoleOutputLimitTest, TypingSendingAndTheBoundaryWorkAcrossTrims) {
    view->setOutputLimit(10, 1 << 20);
    showLines(0, 30);
    view->appendString(QStringLiteral("n? "), view->outputStyle());
    const int boundary = view->committedLength();
    EXPECT_EQ(boundary, view->textLength());
    // The cursor is right at the boundary, where Backspace must not eat into the prompt.
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(view->textLength(), boundary);
    // Puts the cursor into committed text. Typing there must still add to the pending input at the
    // end, as the sent line shows.
    setCursor(3);
    QTest::keyClicks(view.get(), QStringLiteral("42"));
    EXPECT_EQ(view->textLength(), boundary + 2);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(sent(), "42\n");
    // This trim moves the text, so the committed boundary has to move with it; otherwise the next
    // line sent would not be just the "7".
    showLines(30, 60);
    EXPECT_LE(view->lines().lineCount(), 10);
    EXPECT_EQ(lastLine(), "line 59");
    QTest::keyClicks(view.get(), QStringLiteral("7"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(sent(), "7\n");
    EXPECT_EQ(view->committedLength(), view->textLength());
}

TEST_F(ConsoleOutputLimitTest, ALongLineLaidOutInPiecesIsTrimmedPieceByPiece) {
    view->setOutputLimit(1000000, 5000);
    view->appendString(QString(20000, QLatin1Char('z')), view->outputStyle());
    EXPECT_LE(view->textLength(), 5000);
    EXPECT_EQ(view->lines().lineText(0), QStringLiteral("[earlier output trimmed]"));
    // 25 is the note with its line break. Of the remaining breaks, those between pieces count in
    // textLength but are not shown: four stored lines have three breaks, one after the note and 4
    // - 2 = 2 between pieces.
    EXPECT_EQ(view->shownText(0, view->textLength()).toStdString(),
              "[earlier output trimmed]\n" +
                  std::string(static_cast<size_t>(view->textLength() - 25 - (view->lines().lineCount() - 2)), 'z'));
}

}  // namespace
