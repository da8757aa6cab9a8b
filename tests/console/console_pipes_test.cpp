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
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST_F(ConsolePipesTest, outputAndErrorArriveInTheirStylesOneCharacterPerByte) {
    writeAll(outPipe[1], "out \xe9\n");
    QTRY_COMPARE(view->textLength(), 6);
    writeAll(errPipe[1], "err\n");
    QTRY_COMPARE(view->textLength(), 10);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("out \u00e9\nerr\n"));
    EXPECT_EQ(styles(), "ooooo\neee\n");
    EXPECT_EQ(view->committedLength(), 10);
}

TEST_F(ConsolePipesTest, chunksOfOneLineAreAppendedInOrder) {
    writeAll(outPipe[1], "Your ");
    QTRY_COMPARE(view->textLength(), 5);
    writeAll(outPipe[1], "name? ");
    QTRY_COMPARE(view->textLength(), 11);
    EXPECT_EQ(text(), "Your name? ");
}

TEST_F(ConsolePipesTest, finishingShowsOutputStillInThePipe) {
    writeAll(outPipe[1], "\n\n[Program finished -- Hit RETURN to exit] ");
    view->studentProgramCompleted();
    EXPECT_EQ(text(), "\n\n[Program finished -- Hit RETURN to exit] ");
    EXPECT_TRUE(view->isFinished());
}

TEST_F(ConsolePipesTest, inputThePipeCannotTakeIsQueuedAndDeliveredInOrder) {
    std::string line(200000, 'x');
    for (size_t i = 0; i < line.size(); i += 1000) line[i] = static_cast<char>('a' + i / 1000 % 26);
    QMimeData data;
    data.setText(QString::fromLatin1(line.c_str()));
    view->insertFromMimeData(&data);
    QTest::keyClick(view.get(), Qt::Key_Return);  // must come back although the pipe is full
    std::string received = sent();
    EXPECT_LT(received.size(), line.size());
    for (int i = 0; i < 500 && received.size() < line.size() + 1; i++) {
        QTest::qWait(5);
        received += sent();
    }
    EXPECT_EQ(received, line + "\n");
}

TEST(ConsoleWindowTest, windowStaysHiddenUntilOutputAndIsActivatedOnlyOnRequest) {
    std::unique_ptr<ConsoleTextView> view(ConsoleTextView::createConsoleInWindow());
    std::unique_ptr<QWidget> window(view->window());
    view.release();
    ConsoleTextView* console = static_cast<ConsoleTextView*>(static_cast<QMainWindow*>(window.get())->centralWidget());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Console Window"));
    EXPECT_FALSE(window->isVisible());
    console->appendString(QStringLiteral("first"), console->outputStyle());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(console->size(), QSize(750, 300));
    EXPECT_NE(QApplication::activeWindow(), window.get());
    console->makeKeyAndOrderFront();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
}

TEST(ConsoleWindowTest, consolePropsSetFontSizeAndTextAreaKeepingTheTopLeft) {
    std::unique_ptr<ConsoleTextView> view(ConsoleTextView::createConsoleInWindow());
    std::unique_ptr<QWidget> window(view->window());
    ConsoleTextView* console = view.release();
    window->show();
    const QPoint topLeft = window->geometry().topLeft();
    console->setConsoleProps(14, 640, 480);
    EXPECT_EQ(console->font().pointSize(), 14);
    EXPECT_EQ(console->size(), QSize(640, 480));
    EXPECT_EQ(window->geometry().topLeft(), topLeft);
    EXPECT_FALSE(window->close());
}

}  // namespace
