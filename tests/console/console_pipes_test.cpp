// The view's pipes and window: output and error arriving on pipes, input
// that the pipe cannot take yet, the finished state and the console properties.
#include "viewfixture.h"

#include "qt/ConsoleWindow-qt.h"

#include <QApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>

#include <string>
#include <unistd.h>

namespace {

using ConsolePipesTest = ViewFixture;

void writeAll(int fd, const std::string& bytes) {
    // The bytes must fit into the pipe, since nobody reads while this write blocks. A failed
    // ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST_F(ConsolePipesTest, OutputAndErrorArriveInTheirStylesDecodedAsUtf8) {
    writeAll(outPipe[1], "out \xc3\xa9\n");
    // Six characters from seven bytes, as the é takes two. Waiting here before writing to the
    // other pipe fixes the order, which two separate pipes would not give.
    QTRY_COMPARE(view->textLength(), 6);
    writeAll(errPipe[1], "err\n");
    QTRY_COMPARE(view->textLength(), 10);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("out \u00e9\nerr\n"));
    EXPECT_EQ(styles(), "ooooo\neee\n");
    EXPECT_EQ(view->committedLength(), 10);
}

TEST_F(ConsolePipesTest, ChunksOfOneLineAreAppendedInOrder) {
    writeAll(outPipe[1], "Your ");
    QTRY_COMPARE(view->textLength(), 5);
    writeAll(outPipe[1], "name? ");
    QTRY_COMPARE(view->textLength(), 11);
    EXPECT_EQ(text(), "Your name? ");
}

TEST_F(ConsolePipesTest, FinishingShowsOutputStillInThePipe) {
    writeAll(outPipe[1], "\n\n[Program finished -- Hit RETURN to exit] ");
    // No event loop runs between the write and the check, so this call itself has to read what is
    // left in the pipe.
    view->studentProgramCompleted();
    EXPECT_EQ(text(), "\n\n[Program finished -- Hit RETURN to exit] ");
    EXPECT_TRUE(view->isFinished());
}

// After a crash the view stops reading; it says whether output was left unread, which the note reports.
TEST_F(ConsolePipesTest, StoppingReadingTellsWhetherOutputWasLeftInThePipes) {
    struct Case {
        const char* out;
        const char* err;
        bool left;
    };
    for (const Case& c : {Case{"", "", false}, Case{"after\n", "", true}, Case{"", "after\n", true}}) {
        SCOPED_TRACE(std::string(c.out) + "|" + c.err);
        writeAll(outPipe[1], "before\n");
        // Reads at once, without waiting for the event loop, so that "before" is certainly out of
        // the pipe when the next writes decide the result.
        view->drainPipes();
        ASSERT_EQ(text(), "before\n");
        if (*c.out) writeAll(outPipe[1], c.out);
        if (*c.err) writeAll(errPipe[1], c.err);
        EXPECT_EQ(view->stopReadingOutput(), c.left);
        view->drainPipes();
        EXPECT_EQ(text(), "before\n");  // what was left is not shown
        // Reading stays stopped once it is stopped, so the next round needs a new view and new
        // pipes. The last SetUp leaves a complete fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ConsolePipesTest, InputThePipeCannotTakeIsQueuedAndDeliveredInOrder) {
    std::string line(200000, 'x');
    // Marks every thousandth character with a letter from a to z in turn, so that lost or swapped
    // blocks show up: position 27000 gets 27 % 26 = 1, a 'b'.
    for (size_t i = 0; i < line.size(); i += 1000) line[i] = static_cast<char>('a' + i / 1000 % 26);
    QMimeData data;
    data.setText(QString::fromLatin1(line.c_str()));
    view->insertFromMimeData(&data);
    QTest::keyClick(view.get(), Qt::Key_Return);  // must come back although the pipe is full
    std::string received = sent();
    // The pipe took just a part, so the rest must be waiting in the view.
    EXPECT_LT(received.size(), line.size());
    for (int i = 0; i < 500 && received.size() < line.size() + 1; i++) {
        // Reading makes room in the pipe, and the wait lets the view's event handling refill it.
        // The loop gives up after 500 rounds of 5 ms.
        QTest::qWait(5);
        received += sent();
    }
    EXPECT_EQ(received, line + "\n");
}

TEST_F(ConsolePipesTest, ACharacterSplitBetweenWritesIsJoinedAndABadByteReplaced) {
    writeAll(outPipe[1], "3 \xe2\x82");
    QTRY_COMPARE(view->textLength(), 2);
    // Gives a replacement character that was shown too early time to appear; the two bytes must
    // stay held back.
    QTest::qWait(30);
    EXPECT_EQ(view->textLength(), 2);
    writeAll(outPipe[1], "\xac \xff\n");
    // The six are "3", a blank, the euro sign, a blank, the replacement for FF and the line break.
    QTRY_COMPARE(view->textLength(), 6);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("3 \u20ac \ufffd\n"));
}

TEST_F(ConsolePipesTest, UnfinishedCharacterShowsAsReplacementWhenTheProgramEnds) {
    writeAll(outPipe[1], "end\xc3");
    // No more bytes can come, so the half character is given up and shown as U+FFFD.
    view->studentProgramCompleted();
    EXPECT_EQ(view->toPlainText(), QStringLiteral("end\ufffd"));
}

TEST_F(ConsolePipesTest, FramedErrorTextIsShownRedInItsPlaceAmongTheOutput) {
    std::string bytes = "before\n";
    bytes.append(kErrorFrameMark, kErrorFrameMarkSize);
    // The length 5 goes as the bytes 05 00, low byte first. The braces build the string from
    // single characters, which keeps the NUL that a plain literal would end at.
    bytes += std::string{'\x05', '\x00'} + "oops\n" + "after\n";
    writeAll(outPipe[1], bytes);
    // 7 + 5 + 6 characters: the mark and the length take no place in the text.
    QTRY_COMPARE(view->textLength(), 18);
    writeAll(errPipe[1], "raw\n");
    QTRY_COMPARE(view->textLength(), 22);
    EXPECT_EQ(text(), "before\noops\nafter\nraw\n");
    EXPECT_EQ(styles(), "oooooo\neeee\nooooo\neee\n");
}

// The program's reads of its input: -1 while nothing is there, 0 at end of input.
ssize_t readInput(int fd, std::string& into) {
    char buffer[4096];
    // Gives -1 on an empty pipe because the fixture made the read end non-blocking, and 0 once the
    // write end is closed and the pipe is empty.
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) into.append(buffer, static_cast<size_t>(n));
    return n;
}

TEST_F(ConsolePipesTest, CtrlDOnAnEmptyLineEndsInputAfterLinesAlreadySent) {
    QTest::keyClicks(view.get(), QStringLiteral("12"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    writeAll(outPipe[1], "n? ");
    // The echoed "12" with its break and the prompt make 6. The line on screen is not empty, but
    // no input is pending, and that is what counts for Ctrl-D.
    QTRY_COMPARE(view->textLength(), 6);
    QTest::keyClick(view.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(view->isInputClosed());
    EXPECT_EQ(text(), "12\nn? ");
    EXPECT_EQ(view->committedLength(), 6);
    std::string received;
    // A closed pipe still gives up the bytes written before, so the three come first and the end
    // of input after them.
    EXPECT_EQ(readInput(inPipe[0], received), 3);
    EXPECT_EQ(received, "12\n");
    EXPECT_EQ(readInput(inPipe[0], received), 0);
    // Typing goes on as before, but nothing more reaches the program.
    QTest::keyClicks(view.get(), QStringLiteral("7"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(text(), "12\nn? 7\n");
    EXPECT_EQ(readInput(inPipe[0], received), 0);
}

TEST_F(ConsolePipesTest, CtrlDWithTypedTextOrAfterTheEndDoesNothing) {
    QTest::keyClicks(view.get(), QStringLiteral("ab"));
    QTest::keyClick(view.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(view->isInputClosed());
    EXPECT_EQ(text(), "ab");
    QTest::keyClick(view.get(), Qt::Key_Return);
    view->studentProgramCompleted();
    QTest::keyClick(view.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(view->isInputClosed());
    EXPECT_FALSE(terminated);
    std::string received;
    EXPECT_EQ(readInput(inPipe[0], received), 3);
    // Not 0 but -1: the pipe is empty but still open, so neither Ctrl-D closed it.
    EXPECT_EQ(readInput(inPipe[0], received), -1);
}

TEST_F(ConsolePipesTest, CtrlDWaitsForInputThePipeCouldNotTakeYet) {
    QMimeData data;
    data.setText(QString(100000, QLatin1Char('x')));
    view->insertFromMimeData(&data);
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Part of the line is still queued in the view, so the pipe may be closed only after the queue
    // has gone out; closing at once would cut the line short.
    QTest::keyClick(view.get(), Qt::Key_D, Qt::ControlModifier);
    std::string received;
    for (int i = 0; i < 1000; i++) {
        const ssize_t n = readInput(inPipe[0], received);
        // 0 is the end of input and ends the loop; -1 just means that the view has not refilled
        // the pipe yet.
        if (n == 0) break;
        if (n < 0) QTest::qWait(2);
    }
    EXPECT_EQ(received, std::string(100000, 'x') + "\n");
    EXPECT_EQ(readInput(inPipe[0], received), 0);
}

TEST(ConsoleWindowTest, WindowStaysHiddenUntilOutputAndIsActivatedOnlyOnRequest) {
    std::unique_ptr<ConsoleTextView> view(ConsoleTextView::createConsoleInWindow());
    std::unique_ptr<QWidget> window(view->window());
    // The view is the window's central widget and is destroyed with it, so this pointer must give
    // it up or it would be deleted twice.
    view.release();
    ConsoleTextView* console = static_cast<ConsoleTextView*>(static_cast<QMainWindow*>(window.get())->centralWidget());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Console Window"));
    EXPECT_FALSE(window->isVisible());
    console->appendString(QStringLiteral("first"), console->outputStyle());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(console->size(), QSize(750, 300));
    // Output brings the window up without taking the focus from the window the user is working in.
    EXPECT_NE(QApplication::activeWindow(), window.get());
    console->makeKeyAndOrderFront();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
}

TEST(ConsoleWindowTest, ConsolePropsSetFontSizeAndTextAreaKeepingTheTopLeft) {
    std::unique_ptr<ConsoleTextView> view(ConsoleTextView::createConsoleInWindow());
    std::unique_ptr<QWidget> window(view->window());
    ConsoleTextView* console = view.release();
    window->show();
    const QPoint topLeft = window->geometry().topLeft();
    console->setConsoleProps(14, 640, 480);
    EXPECT_EQ(console->font().pointSize(), 14);
    // The size applies to the text area, not to the window around it.
    EXPECT_EQ(console->size(), QSize(640, 480));
    EXPECT_EQ(window->geometry().topLeft(), topLeft);
    // The window turns down a request to close it.
    EXPECT_FALSE(window->close());
}

}  // namespace
