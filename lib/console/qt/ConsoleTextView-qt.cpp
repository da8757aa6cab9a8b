#include "ConsoleTextView-qt.h"

#include "consolebackend.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <cstdio>
#include <memory>
#include <unistd.h>

ConsoleTextView* gConsoleView = nullptr;

namespace {

bool isEditingKey(QKeyEvent* event) {
    static const QKeySequence::StandardKey editingKeys[] = {
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::Backspace,
        QKeySequence::InsertParagraphSeparator,
        QKeySequence::InsertLineSeparator,
    };
    for (QKeySequence::StandardKey key : editingKeys) {
        if (event->matches(key)) return true;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

// Lays out blocks as QPlainTextDocumentLayout does, but without its widest-line
// bookkeeping: whenever the widest line got narrower, that built a layout for
// every block of the document, seconds and hundreds of megabytes after a flood.
// Lines wrap at the viewport's width, so the widest line does not matter here.
class ConsoleDocumentLayout : public QPlainTextDocumentLayout {
public:
    ConsoleDocumentLayout(QTextDocument* document, QWidget* viewport)
        : QPlainTextDocumentLayout(document), _viewport(viewport) {}

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (block.isValid() && block.layout()->lineCount() == 0 && layOut(block)) sizeChanged();
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        QTextDocument* doc = document();
        const QTextBlock block = doc->findBlock(from);
        const bool withinOneBlock = doc->blockCount() == _blockCount && block.isValid() && block.length() > 0 &&
                                    block == doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
        if (!withinOneBlock) {
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
            _blockCount = doc->blockCount();
            return;
        }
        const qreal oldHeight = QPlainTextDocumentLayout::blockBoundingRect(block).height();
        if (layOut(block)) sizeChanged();
        if (QPlainTextDocumentLayout::blockBoundingRect(block).height() == oldHeight) {
            Q_EMIT updateBlock(block);
        } else {
            Q_EMIT update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
        }
    }

private:
    // Answers whether the document's line count changed.
    bool layOut(const QTextBlock& block) const {
        QTextDocument* doc = document();
        const qreal margin = doc->documentMargin();
        const qreal width = _viewport->width() > 0 ? _viewport->width() : qreal(INT_MAX);
        QTextLayout* layout = block.layout();
        layout->setTextOption(doc->defaultTextOption());
        qreal height = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width - 2 * margin);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0) height += qCeil(line.leading());
        }
        layout->endLayout();
        const int lineCount = doc->lineCount();
        QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        return doc->lineCount() != lineCount;
    }

    // Blocks laid out while the view answers the signal are reported in one more round.
    void sizeChanged() const {
        _sizeChanged = true;
        if (_reportingSize) return;
        _reportingSize = true;
        auto* self = const_cast<ConsoleDocumentLayout*>(this);
        while (_sizeChanged) {
            _sizeChanged = false;
            Q_EMIT self->documentSizeChanged(documentSize());
        }
        _reportingSize = false;
    }

    QWidget* _viewport;
    int _blockCount = -1;
    mutable bool _sizeChanged = false;
    mutable bool _reportingSize = false;
};

// Lines longer than this are laid out in pieces of at most this length, each its own block: laying out one block
// costs about its length times the length of its longest run without a blank.
constexpr int kLinePiece = 1024;
// The user state of a block that continues the line of the block before it.
constexpr int kContinuedLine = 1;
constexpr int kPlainLine = -1;

const QString kTrimmedLine = QStringLiteral("[earlier output trimmed]");
// Up to this many blocks, copying the document's text to reclaim what was trimmed takes a few milliseconds.
constexpr int kCheapReclaimBlocks = 250000;

// The process's resident memory in bytes, or 0 if unknown.
long residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

QTextCharFormat styleWithColour(Qt::GlobalColor colour) {
    QTextCharFormat style;
    style.setForeground(QColor(colour));
    return style;
}

}  // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QPlainTextEdit(parent) {
    const auto [maxLines, maxMegabytes] = consoleOutputLimitFromEnvironment();
    _maxLines = maxLines;
    _maxCharacters = consoleCharactersIn(maxMegabytes);
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new ConsoleDocumentLayout(doc, viewport()));
    setDocument(doc);
    setReadOnly(false);
    setUndoRedoEnabled(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    applyFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    onTerminate = [] { QApplication::quit(); };
    _flushTimer.setSingleShot(true);
    _flushTimer.setInterval(10);
    connect(&_flushTimer, &QTimer::timeout, this, [this] { flushOutput(); });
}

void ConsoleTextView::applyFont(const QFont& font) {
    setFont(font);
    // The styles carry only colours, so the widget's font applies to all text.
    _inAttr = styleWithColour(Qt::blue);
    _outAttr = styleWithColour(Qt::black);
    _errAttr = styleWithColour(Qt::red);
    _trimmedAttr = styleWithColour(Qt::gray);
}

int ConsoleTextView::textLength() const { return document()->characterCount() - 1; }

void ConsoleTextView::appendString(const QString& text, const QTextCharFormat& style) {
    QTextDocument* doc = document();
    // Undo stays on: the document reclaims removed text whenever an edit ends with undo off, at a cost that grows
    // with the whole document (see trimToLimit). commit() drops the undo steps of this edit.
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    insertInPieces(end, text, style);
    end.endEditBlock();
    _commitedLen = textLength();
    trimToLimit();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
    commit();
    orderFront();
}

int ConsoleTextView::linePieceLength() const {
    // Whole rows of the fixed-pitch font, so that the pieces of a line wrap like one line at this width.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    const int columns = advance > 0 ? qFloor(width / advance) : 0;
    if (columns <= 0 || columns >= kLinePiece) return kLinePiece;
    return kLinePiece / columns * columns;
}

void ConsoleTextView::insertInPieces(QTextCursor& end, const QString& text, const QTextCharFormat& style) {
    const int piece = linePieceLength();
    int lineLength = end.block().length() - 1;
    int pieceStart = 0;
    int pos = 0;
    const int size = static_cast<int>(text.size());
    int newline = static_cast<int>(text.indexOf(QLatin1Char('\n')));
    while (true) {
        const int lineEnd = newline < 0 ? size : newline;
        if (lineLength + (lineEnd - pos) <= piece) {
            if (newline < 0) break;
            lineLength = 0;
            pos = newline + 1;
            newline = static_cast<int>(text.indexOf(QLatin1Char('\n'), pos));
            continue;
        }
        int cut = pos + qMax(0, piece - lineLength);
        if (cut > pos && text.at(cut).isLowSurrogate()) cut--;
        end.insertText(text.mid(pieceStart, cut - pieceStart), style);
        end.insertBlock(QTextBlockFormat(), style);
        end.block().setUserState(kContinuedLine);
        pieceStart = pos = cut;
        lineLength = 0;
    }
    if (pieceStart < size) end.insertText(pieceStart == 0 ? text : text.mid(pieceStart), style);
}

void ConsoleTextView::setOutputLimit(int maxLines, int maxCharacters) {
    _maxLines = qMax(1, maxLines);
    _maxCharacters = qMax(1, maxCharacters);
    trimToLimit();
}

void ConsoleTextView::trimToLimit() {
    QTextDocument* doc = document();
    const int lines = doc->blockCount();
    const int characters = textLength();
    if (lines <= _maxLines && characters <= _maxCharacters) return;
    // Trimming a little below the limit keeps a trickle of output from trimming at every line; removing a line
    // costs microseconds, so a batch stays short enough to keep typing responsive.
    const int keepLines = qMax(1, _maxLines - _maxLines / 256 - 1);
    const int keepCharacters =
        qMax(1, _maxCharacters - _maxCharacters / 256 - static_cast<int>(kTrimmedLine.size()) - 1);
    int first = qMax(0, lines - keepLines);
    const QTextBlock cutBlock = doc->findBlock(qMax(0, characters - keepCharacters));
    if (cutBlock.isValid())
        first = qMax(first, cutBlock.blockNumber() + (cutBlock.position() < characters - keepCharacters));
    // Pending input stays.
    first = qMin(first, doc->findBlock(_commitedLen).blockNumber());
    const int removeFrom = _trimmed ? doc->firstBlock().next().position() : 0;
    const QTextBlock firstKept = doc->findBlockByNumber(first);
    if (!firstKept.isValid() || firstKept.position() <= removeFrom) return;
    const int removed = firstKept.position() - removeFrom;
    QTextBlock(firstKept).setUserState(kPlainLine);

    // Text removed with undo on stays in the document's buffer until an edit ends with undo off, when the document
    // may copy all that is left into a new buffer (it does only when the buffer is nearly full), at a cost that
    // grows with its blocks. With few blocks, offer that at every trim; with many, from when as much has gone as is
    // kept until the copy is seen to free that memory.
    _trimmedSinceReclaim += removed;
    const bool reclaim = lines <= kCheapReclaimBlocks || _trimmedSinceReclaim >= characters - removed;
    const long residentBefore = reclaim ? residentBytes() : 0;
    if (reclaim) doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(removeFrom);
    cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    int added = 0;
    if (!_trimmed) {
        cursor.setPosition(0);
        cursor.insertText(kTrimmedLine, _trimmedAttr);
        cursor.insertBlock(QTextBlockFormat(), _trimmedAttr);
        added = static_cast<int>(kTrimmedLine.size()) + 1;
        doc->firstBlock().setUserState(kPlainLine);
        doc->firstBlock().next().setUserState(kPlainLine);
        _trimmed = true;
    }
    cursor.endEditBlock();
    if (reclaim) doc->setUndoRedoEnabled(true);
    doc->clearUndoRedoStacks();
    if (reclaim && residentBytes() + _trimmedSinceReclaim < residentBefore) _trimmedSinceReclaim = 0;
    _commitedLen += added - removed;
}

QString ConsoleTextView::shownText(int from, int to) const {
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = qMax(from, block.position());
        const int separator = block.position() + block.length() - 1;
        text.append(block.text().mid(start - block.position(), qMin(to, separator) - start));
        const QTextBlock next = block.next();
        if (separator < to && separator >= from && next.isValid() && next.userState() != kContinuedLine) {
            text.append(QLatin1Char('\n'));
        }
    }
    return text;
}

QMimeData* ConsoleTextView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(shownText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

std::pair<int, int> ConsoleTextView::rangeForUserTextChange() {
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() >= _commitedLen) {
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    return {cursor.position(), 0};
}

void ConsoleTextView::commit() {
    _commitedLen = textLength();
    document()->clearUndoRedoStacks();
}

void ConsoleTextView::prepareUserEdit() {
    rangeForUserTextChange();
    // Pending text is all input, so styling a selection here recolours nothing.
    setCurrentCharFormat(_inAttr);
}

void ConsoleTextView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        if (textCursor().selectionStart() <= _commitedLen) {
            QApplication::beep();
            return;
        }
        if (event->matches(QKeySequence::DeleteStartOfWord)) {
            deleteWordBackward();
            return;
        }
    }
    if (key == Qt::Key_D && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        // End of input, as on a terminal: only on an empty input line.
        if (!_studentProgramCompleted && textLength() == _commitedLen) closeInput();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        prepareUserEdit();
        QTextCursor cursor = textCursor();
        cursor.insertText(QStringLiteral("\n"), _inAttr);
        setTextCursor(cursor);
        ensureCursorVisible();
        if (_studentProgramCompleted) {
            onTerminate();
            return;
        }
        sendPendingInput();
        commit();
        return;
    }
    if (isEditingKey(event)) prepareUserEdit();
    QPlainTextEdit::keyPressEvent(event);
}

void ConsoleTextView::deleteWordBackward() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        if (cursor.position() < _commitedLen) cursor.setPosition(_commitedLen, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void ConsoleTextView::sendPendingInput() {
    QString text = shownText(_commitedLen, textLength());
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    writeInput(text.toUtf8());
}

void ConsoleTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) prepareUserEdit();
    QPlainTextEdit::inputMethodEvent(event);
}

void ConsoleTextView::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) insertTyped(source->text());
}

void ConsoleTextView::insertTyped(const QString& text) {
    prepareUserEdit();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertInPieces(cursor, text, _inAttr);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ConsoleTextView::dropEvent(QDropEvent* event) {
    // A move would delete the dragged text at its source, which may be committed.
    event->setDropAction(Qt::CopyAction);
    QPlainTextEdit::dropEvent(event);
}

void ConsoleTextView::cutCommand() {
    prepareUserEdit();
    cut();
}

void ConsoleTextView::deleteCommand() {
    prepareUserEdit();
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void ConsoleTextView::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const std::pair<const char*, std::function<void()>> guarded[] = {
        {"edit-undo",
         [this] {
             prepareUserEdit();
             undo();
         }},
        {"edit-redo",
         [this] {
             prepareUserEdit();
             redo();
         }},
        {"edit-cut", [this] { cutCommand(); }},
        {"edit-paste", [this] { paste(); }},
        {"edit-delete", [this] { deleteCommand(); }},
    };
    for (QAction* action : menu->actions()) {
        for (const auto& [name, command] : guarded) {
            if (action->objectName() != QLatin1String(name)) continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, command);
        }
    }
    menu->exec(event->globalPos());
}

void ConsoleTextView::studentProgramCompleted() {
    drainPipes();
    finishDecoding();
    _studentProgramCompleted = true;
    makeKeyAndOrderFront();
}
