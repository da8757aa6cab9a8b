// How the console lays out its text: lines wrap at the window's width, the
// end of the text stays in view, and pending input that wraps or unwraps is
// laid out again at once.
#include "viewfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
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

TEST_F(ConsoleLayoutTest, LongLinesWrapAtTheViewportWidthAndTheEndStaysInView) {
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

TEST_F(ConsoleLayoutTest, PendingInputIsLaidOutAgainAsItWrapsAndUnwraps) {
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

TEST_F(ConsoleLayoutTest, WiderWindowUnwrapsLines) {
    showOutput(std::string(100, 'w') + "\n");
    const QTextBlock wide = view->document()->firstBlock();
    const int narrowLines = linesOf(wide);
    EXPECT_GT(narrowLines, 1);
    view->resize(1200, 200);
    QCoreApplication::processEvents();
    EXPECT_LT(linesOf(wide), narrowLines);
}

// Every block at most this long, none starting inside a surrogate pair.
void expectPiecesOfAtMost(const QTextDocument* doc, int length) {
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, length);
        if (block.length() > 1) {
            EXPECT_FALSE(block.text().at(0).isLowSurrogate());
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
        view->document()->clear();
        view->commit();
        const QString text = QStringLiteral("head\n") + c.line + QStringLiteral("\ntail");
        const int step = static_cast<int>(text.size()) / c.chunks + 1;
        for (int from = 0; from < text.size(); from += step) {
            view->appendString(text.mid(from, step), view->outputStyle());
        }
        EXPECT_GT(view->document()->blockCount(), 3);
        expectPiecesOfAtMost(view->document(), 1024);
        EXPECT_EQ(view->shownText(0, view->textLength()), text);
        view->selectAll();
        view->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
        QTest::keyClicks(view.get(), QStringLiteral("in"));
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_EQ(sent(), "in\n");
    }
}

}  // namespace
