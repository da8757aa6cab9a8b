// How the console lays out its text: lines wrap at the window's width, the
// end of the text stays in view, and pending input that wraps or unwraps is
// laid out again at once.
#include "viewfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <string>

namespace {

class ConsoleLayoutTest : public ViewFixture {
protected:
    // The window has to be exposed before a test measures anything, and the fixed width of 300 is
    // what makes the long lines below wrap.
    void SetUp() override {
        ViewFixture::SetUp();
        view->resize(300, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The argument is a line of the store, the result the number of rows it takes on screen after
    // wrapping.
    int linesOf(int line) const { return view->lineLayout(line)->lineCount(); }
    int heightOf(int line) const { return qRound(view->lineLayout(line)->boundingRect().height()); }

    void showOutput(const std::string& text) {
        view->appendString(QString::fromLatin1(text.c_str()), view->outputStyle());
        // Lets layout and scrolling work that is waiting in the event queue run before the test
        // measures.
        QCoreApplication::processEvents();
    }
};

TEST_F(ConsoleLayoutTest, LongLinesWrapAtTheViewportWidthAndTheEndStaysInView) {
    std::string text(400, 'w');
    for (int i = 0; i < 200; i++) text += "\nline " + std::to_string(i);
    showOutput(text);
    const int wide = 0;
    EXPECT_GT(linesOf(wide), 3);
    for (int i = 0; i < view->lineLayout(wide)->lineCount(); i++) {
        EXPECT_LE(view->lineLayout(wide)->lineAt(i).naturalTextWidth(), view->viewport()->width());
    }
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ConsoleLayoutTest, PendingInputIsLaidOutAgainAsItWrapsAndUnwraps) {
    // The 5000 characters are stored as several pieces, so the prompt's index is taken from the
    // line count and not assumed to be 1.
    showOutput(std::string(5000, 'o') + "\nprompt> ");
    const int blocks = view->lines().lineCount();
    const int pending = blocks - 1;
    EXPECT_EQ(linesOf(pending), 1);
    const int oneLine = heightOf(pending);
    QTest::keyClicks(view.get(), QString(80, QLatin1Char('i')));
    EXPECT_GT(linesOf(pending), 1);
    EXPECT_GT(heightOf(pending), oneLine);
    for (int i = 0; i < 80; i++) QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(linesOf(pending), 1);
    // Wrapping changes the rows within a stored line, not the number of stored lines, and as many
    // backspaces as typed characters leave just the prompt.
    EXPECT_EQ(view->lines().lineCount(), blocks);
    EXPECT_EQ(text().substr(text().size() - 8), "prompt> ");
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
}

TEST_F(ConsoleLayoutTest, WiderWindowUnwrapsLines) {
    showOutput(std::string(100, 'w') + "\n");
    const int wide = 0;
    const int narrowLines = linesOf(wide);
    EXPECT_GT(narrowLines, 1);
    view->resize(1200, 200);
    QCoreApplication::processEvents();
    EXPECT_LT(linesOf(wide), narrowLines);
}

// Every block at most this long, none starting inside a surrogate pair.
void expectPiecesOfAtMost(const ConsoleLineStore& lines, int length) {
    for (int line = 0; line < lines.lineCount(); line++) {
        EXPECT_LE(lines.lineLength(line), length);
        if (lines.lineLength(line) > 0) {
            // A piece that began with a low surrogate would have its other half at the end of the
            // piece before, and neither half could be drawn.
            EXPECT_FALSE(lines.lineText(line).at(0).isLowSurrogate());
        }
    }
}

TEST_F(ConsoleLayoutTest, ALongLineIsLaidOutInPiecesButShownCopiedAndTypedAfterAsOneLine) {
    const struct {
        const char* name;
        QString line;
        int chunks;
    } cases[] = {
        {"one write without blanks", QString(5000, QLatin1Char('x')), 1},
        {"many small writes", QString(3000, QLatin1Char('y')), 60},
        {"characters outside the basic plane", QString::fromUtf8("\xf0\x9f\x98\x80").repeated(1500), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->clear();
        const QString text = QStringLiteral("head\n") + c.line + QStringLiteral("\ntail");
        // Rounding up keeps the writes within the wanted number. The third case has 3010 units, so
        // the step is 3010 / 7 + 1 = 431 and the second cut, at 862, falls inside a surrogate
        // pair: the view has to cope with halves arriving in separate writes.
        const int step = static_cast<int>(text.size()) / c.chunks + 1;
        for (int from = 0; from < text.size(); from += step) {
            view->appendString(text.mid(from, step), view->outputStyle());
        }
        // Unsplit, the text would be exactly three lines: head, the long one and tail.
        EXPECT_GT(view->lines().lineCount(), 3);
        expectPiecesOfAtMost(view->lines(), 1024);
        // The breaks between pieces exist just for layout, so neither the shown text nor the
        // clipboard may contain them.
        EXPECT_EQ(view->shownText(0, view->textLength()), text);
        view->selectAll();
        view->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
        QTest::keyClicks(view.get(), QStringLiteral("in"));
        QTest::keyClick(view.get(), Qt::Key_Return);
        // What was selected for the copy must not find its way into the input sent.
        EXPECT_EQ(sent(), "in\n");
    }
}

}  // namespace
