#include "ConsoleTextView-qt.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <memory>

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

QTextCharFormat styleWithColour(Qt::GlobalColor colour) {
    QTextCharFormat style;
    style.setForeground(QColor(colour));
    return style;
}

}  // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QPlainTextEdit(parent) {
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
}

int ConsoleTextView::textLength() const { return document()->characterCount() - 1; }

void ConsoleTextView::appendString(const QString& text, const QTextCharFormat& style) {
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertText(text, style);
    end.endEditBlock();
    doc->setUndoRedoEnabled(true);
    setTextCursor(end);
    ensureCursorVisible();
    commit();
    orderFront();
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
    QTextCursor pending(document());
    pending.setPosition(_commitedLen);
    pending.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QString text = pending.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    writeInput(text.toLatin1());
}

void ConsoleTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) prepareUserEdit();
    QPlainTextEdit::inputMethodEvent(event);
}

void ConsoleTextView::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    prepareUserEdit();
    QTextCursor cursor = textCursor();
    cursor.insertText(source->text(), _inAttr);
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
    _studentProgramCompleted = true;
    makeKeyAndOrderFront();
}
