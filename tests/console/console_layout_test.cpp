// How the console lays out its text: lines wrap at the window's width, the
// end of the text stays in view, and pending input that wraps or unwraps is
// laid out again at once.
#include "viewfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <string>

namespace {

class ConsoleLayoutTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        view->resize(300, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    int linesOf(const QTextBlock& block) const {
        view->document()->documentLayout()->blockBoundingRect(block);
        return block.layout()->lineCount();
    }

    void showOutput(const std::string& text) {
        view->appendString(QString::fromLatin1(text.c_str()), view->outputStyle());
        QCoreApplication::processEvents();
    }
};

TEST_F(ConsoleLayoutTest, longLinesWrapAtTheViewportWidthAndTheEndStaysInView) {
    std::string text(400, 'w');
    for (int i = 0; i < 200; i++) text += "\nline " + std::to_string(i);
    showOutput(text);
    const QTextBlock wide = view->document()->firstBlock();
    EXPECT_GT(linesOf(wide), 3);
    for (int i = 0; i < wide.layout()->lineCount(); i++) {
        EXPECT_LE(wide.layout()->lineAt(i).naturalTextWidth(), view->viewport()->width());
    }
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ConsoleLayoutTest, pendingInputIsLaidOutAgainAsItWrapsAndUnwraps) {
    showOutput(std::string(5000, 'o') + "\nprompt> ");
    const int blocks = view->document()->blockCount();
    const QTextBlock pending = view->document()->lastBlock();
    EXPECT_EQ(linesOf(pending), 1);
    const int oneLine = qRound(view->document()->documentLayout()->blockBoundingRect(pending).height());
    QTest::keyClicks(view.get(), QString(80, QLatin1Char('i')));
    EXPECT_GT(linesOf(pending), 1);
    EXPECT_GT(qRound(view->document()->documentLayout()->blockBoundingRect(pending).height()), oneLine);
    for (int i = 0; i < 80; i++) QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(linesOf(pending), 1);
    EXPECT_EQ(view->document()->blockCount(), blocks);
    EXPECT_EQ(text().substr(text().size() - 8), "prompt> ");
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
}

TEST_F(ConsoleLayoutTest, widerWindowUnwrapsLines) {
    showOutput(std::string(100, 'w') + "\n");
    const QTextBlock wide = view->document()->firstBlock();
    const int narrowLines = linesOf(wide);
    EXPECT_GT(narrowLines, 1);
    view->resize(1200, 200);
    QCoreApplication::processEvents();
    EXPECT_LT(linesOf(wide), narrowLines);
}

}  // namespace
