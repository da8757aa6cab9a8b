// The console model: key sequences and the text, styles, committed length
// and sent input they leave.
#include "viewfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using Step = std::function<void(TestableView&)>;

// The step builders return an action to run later, because the table of cases exists before there
// is a view. They capture only the pointer, so the text must outlive the step, as string literals
// do.
Step out(const char* text) {
    return [=](TestableView& v) { v.appendString(QString::fromLatin1(text), v.outputStyle()); };
}
Step err(const char* text) {
    return [=](TestableView& v) { v.appendString(QString::fromLatin1(text), v.errorStyle()); };
}
// Sends one key click per character through Qt's events, so typing passes through the view's own
// key handling, unlike the direct calls for output.
Step type(const char* text) {
    return [=](TestableView& v) { QTest::keyClicks(&v, QString::fromLatin1(text)); };
}
Step key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](TestableView& v) { QTest::keyClick(&v, k, modifiers); };
}
// Without an anchor the cursor is placed with nothing selected. cursorAt(4, 1) selects positions 1
// to 4 and leaves the cursor at 4, which is the end that moves.
Step cursorAt(int position, int anchor = -1) {
    return [=](TestableView& v) { v.setSelection(anchor < 0 ? position : anchor, position); };
}
// Sets the application-wide clipboard and leaves the view alone; a later Ctrl+V step does the
// paste.
Step clipboard(const char* text) {
    return [=](TestableView&) { QApplication::clipboard()->setText(QString::fromLatin1(text)); };
}
Step finish() {
    return [](TestableView& v) { v.studentProgramCompleted(); };
}

// One row of the table: the steps to run on a fresh view and the complete state expected
// afterwards.
struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* text;
    // One letter per character of text, 'o' for output, 'e' for errors and 'i' for input; a line
    // break stands for itself, so the two strings have equal length.
    const char* styles;
    // Characters from the start that editing can no longer change; anything after them is pending
    // input.
    int committed;
    // Everything sent over the whole run, joined, so two lines entered one after the other appear
    // as one string.
    const char* sent;
    // Defaults to false, so only the cases that press Return or Enter after the program has
    // finished set it.
    bool terminated = false;
};

// GoogleTest finds this by its name and argument type, and shows the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConsoleModelTest : public ViewFixture, public ::testing::WithParamInterface<Case> {};

// All five results are compared after the last step only. They are EXPECT checks, so one failing
// case shows each difference at once.
TEST_P(ConsoleModelTest, LeavesTextStylesCommittedLengthAndSentInput) {
    const Case& c = GetParam();
    for (const Step& step : c.steps) step(*view);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(styles(), c.styles);
    EXPECT_EQ(view->committedLength(), c.committed);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(terminated, c.terminated);
}

// In the first case output arrives while "Bo" is half typed. "Name? BoX\n" becomes committed, ten
// characters, and "Bo" is never sent; "c" and Return then bring the length to 12 and send "c\n".
// With "> abcd" and the cursor at 4, Return puts the break at the cursor but commits and sends all
// pending text, "ab\ncd", for a length of 7. After finish(), Return still adds its break, but the
// length stays where it was, nothing is sent and terminated becomes true.
const Case kCases[] = {
    {"outputCommitsHalfTypedInputWhichIsNeverSent",
     {out("Name? "), type("Bo"), out("X\n"), type("c"), key(Qt::Key_Return)},
     "Name? BoX\nc\n",
     "ooooooiio\ni\n",
     12,
     "c\n"},
    {"typingAfterClickIntoCommittedTextLandsAtTheEnd",
     {out("hello\n"), cursorAt(2), type("z")},
     "hello\nz",
     "ooooo\ni",
     6,
     ""},
    {"backspaceAtTheBoundaryDeletesNothing", {out("ab"), key(Qt::Key_Backspace)}, "ab", "oo", 2, ""},
    {"backspaceOneAfterTheBoundaryDeletesThePendingCharacter",
     {out("ab"), type("x"), key(Qt::Key_Backspace)},
     "ab",
     "oo",
     2,
     ""},
    {"backspaceInsideCommittedTextDeletesNothing",
     {out("abc"), type("d"), cursorAt(1), key(Qt::Key_Backspace)},
     "abcd",
     "oooi",
     3,
     ""},
    {"backspaceWithSelectionStartingInCommittedTextDeletesNothing",
     {out("ab"), type("cd"), cursorAt(4, 1), key(Qt::Key_Backspace)},
     "abcd",
     "ooii",
     2,
     ""},
    {"backspaceWithSelectionInPendingTextDeletesIt",
     {out("ab"), type("cde"), cursorAt(5, 3), key(Qt::Key_Backspace)},
     "abc",
     "ooi",
     2,
     ""},
    {"wordBackspaceStopsAtTheBoundary",
     {out("ab"), type("x yz"), key(Qt::Key_Backspace, Qt::ControlModifier), key(Qt::Key_Backspace, Qt::ControlModifier),
      key(Qt::Key_Backspace, Qt::ControlModifier)},
     "ab",
     "oo",
     2,
     ""},
    {"returnInsidePendingTextSendsAllOfItWithTheBreakInTheMiddle",
     {out("> "), type("abcd"), cursorAt(4), key(Qt::Key_Return)},
     "> ab\ncd",
     "ooii\nii",
     7,
     "ab\ncd"},
    {"keypadEnterActsLikeReturn",
     {out("> "), type("hi"), key(Qt::Key_Enter, Qt::KeypadModifier)},
     "> hi\n",
     "ooii\n",
     5,
     "hi\n"},
    {"returnOnAnEmptyLineSendsTheBreak", {out("> "), key(Qt::Key_Return)}, "> \n", "oo\n", 3, "\n"},
    {"linesAreSentOneCommitAtATime",
     {type("one"), key(Qt::Key_Return), type("two"), key(Qt::Key_Return)},
     "one\ntwo\n",
     "iii\niii\n",
     8,
     "one\ntwo\n"},
    {"forwardDeleteInCommittedTextDeletesNothing",
     {out("abc"), type("d"), cursorAt(1), key(Qt::Key_Delete)},
     "abcd",
     "oooi",
     3,
     ""},
    {"forwardDeleteAtTheBoundaryDeletesThePendingCharacter",
     {out("abc"), type("de"), cursorAt(3), key(Qt::Key_Delete)},
     "abce",
     "oooi",
     3,
     ""},
    {"errorTextIsRedAndCommits", {out("a"), err("b\n"), type("c")}, "ab\nc", "oe\ni", 3, ""},
    {"afterFinishTypingStaysPendingAndReturnTerminatesWithoutSending",
     {out("done "), finish(), type("xy"), key(Qt::Key_Return)},
     "done xy\n",
     "oooooii\n",
     5,
     "",
     true},
    {"keypadEnterAlsoTerminatesAfterFinish",
     {out("done"), finish(), key(Qt::Key_Enter, Qt::KeypadModifier)},
     "done\n",
     "oooo\n",
     4,
     "",
     true},
    {"pasteAimedAtCommittedTextLandsAtTheEndAsPendingInput",
     {out("ab"), clipboard("pq"), cursorAt(0), key(Qt::Key_V, Qt::ControlModifier)},
     "abpq",
     "ooii",
     2,
     ""},
    {"cutOfCommittedTextRemovesNothing",
     {out("abc"), cursorAt(3, 0), key(Qt::Key_X, Qt::ControlModifier)},
     "abc",
     "ooo",
     3,
     ""},
    {"cutOfPendingTextRemovesIt",
     {out("ab"), type("cd"), cursorAt(4, 2), key(Qt::Key_X, Qt::ControlModifier)},
     "ab",
     "oo",
     2,
     ""},
    {"undoNeverRemovesCommittedText",
     {out("ab"), type("c"), key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Z, Qt::ControlModifier)},
     "ab",
     "oo",
     2,
     ""},
    {"undoNeverReachesBehindASentLine",
     {type("x"), key(Qt::Key_Return), key(Qt::Key_Z, Qt::ControlModifier)},
     "x\n",
     "i\n",
     2,
     "x\n"},
    {"arrowKeysMoveWithoutRedirecting",
     {out("ab"), type("cd"), key(Qt::Key_Left), type("X"), key(Qt::Key_Return)},
     "abcX\nd",
     "ooii\ni",
     6,
     "cX\nd"},
};

// The case names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(KeySequences, ConsoleModelTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

using ConsoleEditTest = ViewFixture;

TEST_F(ConsoleEditTest, CopyOfCommittedTextWorks) {
    view->appendString(QStringLiteral("hello"), view->outputStyle());
    // Cursor at 5 and anchor at 1, so the selection was made forwards and covers "ello".
    setCursor(5, 1);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(view->hasSelection());
    EXPECT_EQ(view->selectedText().toStdString(), "ello");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "ello");
    EXPECT_EQ(text(), "hello");
}

TEST_F(ConsoleEditTest, DropOrMiddleClickInsertAimedAtCommittedTextLandsAtTheEnd) {
    view->appendString(QStringLiteral("abc"), view->outputStyle());
    setCursor(1);
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    // Calls the insert handler directly, with no real drop or middle click. The cursor at 1 lies
    // in committed text, so the text must go to the end and stay pending, leaving the length at 3.
    view->insertFromMimeData(&data);
    EXPECT_EQ(text(), "abcdropped");
    EXPECT_EQ(styles(), "oooiiiiiii");
    EXPECT_EQ(view->committedLength(), 3);
}

TEST_F(ConsoleEditTest, InputMethodTextAimedAtCommittedTextLandsAtTheEnd) {
    view->appendString(QStringLiteral("abc"), view->outputStyle());
    setCursor(0);
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("\u00e9"));
    // The commit string arrives as an event without a key press, so the redirection from position
    // 0 to the end has to work on this path too.
    view->inputMethodEvent(&event);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abc\u00e9"));
    EXPECT_EQ(styles(), "oooi");
}

TEST_F(ConsoleEditTest, TypedCharactersAreSentAsUtf8AndTheBoundaryCountsCharacters) {
    view->appendString(QStringLiteral("Name? "), view->outputStyle());
    // These take one, two, three and four bytes in UTF-8, and the emoji two units in a QString.
    for (const QString& typed :
         {QStringLiteral("J"), QStringLiteral("\u00e9"), QStringLiteral("\u20ac"), QStringLiteral("\U0001F600")}) {
        // The event has key code 0 and carries only its text, so the view has to insert what the
        // event says and not what the key is.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(view.get(), &press);
    }
    // One press must remove both units of the emoji; half of it left behind would show in the sent
    // bytes and the text.
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(sent(), "J\xc3\xa9\xe2\x82\xac\n");
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Name? J\u00e9\u20ac\n"));
    // Six characters of "Name? ", three typed ones and the break make 10, although seven bytes
    // were sent.
    EXPECT_EQ(view->committedLength(), 10);
    // The line is committed now, so this press must change nothing.
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Name? J\u00e9\u20ac\n"));
}

TEST_F(ConsoleEditTest, CursorKeysAndDeletingTakeCharactersOutsideTheBasicPlaneWhole) {
    view->appendString(QStringLiteral("> "), view->outputStyle());
    // After "> " the positions are: 'a' at 2, the first wide character at 3 and 4, 'b' at 5, the
    // emoji at 6 and 7, and the end at 8.
    const QString typed = QStringLiteral("a\U00020000b\U0001F600");
    QInputMethodEvent typing;
    typing.setCommitString(typed);
    view->inputMethodEvent(&typing);
    const struct {
        Qt::Key key;
        int cursor;
    } moves[] = {{Qt::Key_Left, 6}, {Qt::Key_Left, 5}, {Qt::Key_Left, 3}, {Qt::Key_Right, 5}, {Qt::Key_Right, 6}};
    // Starting from 8, the moves go to 6, 5 and 3 and back to 5 and 6; a stop at 4 or 7 would lie
    // inside a character.
    for (const auto& move : moves) {
        QTest::keyClick(view.get(), move.key);
        EXPECT_EQ(view->cursorPosition(), move.cursor);
    }
    // The cursor is at 6, before the emoji, and Delete takes both of its units.
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("> a\U00020000b"));
    QTest::keyClick(view.get(), Qt::Key_Left);
    // From 5, just before 'b', Backspace takes units 3 and 4 together and leaves the cursor at 3.
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("> ab"));
    EXPECT_EQ(view->cursorPosition(), 3);
}

TEST_F(ConsoleEditTest, DraggingTheMouseSelectsFromOutputIntoInputAndDoubleClickAWord) {
    view->resize(400, 200);
    view->show();
    // Mouse positions are worked out from the laid-out text, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->appendString(QStringLiteral("hello world\nsecond line\n> "), view->outputStyle());
    QTest::keyClicks(view.get(), QStringLiteral("typed"));
    // The middle of the left half of a character's cell is that character's position.
    auto at = [&](int position) { return view->positionRect(position).center() + QPoint(2, 0); };
    QWidget* viewport = view->viewport();
    // Position 6 is the 'w' of "world". The lines take 12 characters each, the input starts at 26,
    // and 29 lies after "typ", so the drag crosses from output into input.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(6));
    QTest::mouseMove(viewport, at(29));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(29));
    EXPECT_EQ(view->selectedText(), QStringLiteral("world\nsecond line\n> typ"));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("world\nsecond line\n> typ"));
    // Position 15 is the 'o' in "second", which starts at 12; the double click replaces the
    // dragged selection with the whole word.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at(15));
    EXPECT_EQ(view->selectedText(), QStringLiteral("second"));
    // Selecting and copying across the boundary must leave the text as it was.
    EXPECT_EQ(text(), "hello world\nsecond line\n> typed");
}

}  // namespace
