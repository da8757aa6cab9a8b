// The console view's editing: keys, the mouse, the clipboard and undo, all kept behind the committed boundary.
#include "ConsoleTextView-qt.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

QChar ConsoleTextView::characterAt(int position) const {
    const QString text = _lines.text(position, position + 1, false);
    return text.isEmpty() ? QChar() : text.at(0);
}

void ConsoleTextView::prepareUserEdit() { rangeForUserTextChange(); }

// Runs after changes of cursor or anchor. A selection that is not empty is also offered as the
// system's primary selection where there is one; an empty one leaves the earlier offer in place.
// It forgets _preferredX too, so vertical movement has to save that value around the call.
void ConsoleTextView::selectionChanged() {
    if (hasSelection() && QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
    _preferredX = -1;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, _cursor);
        QAccessible::updateAccessibility(&moved);
    }
    viewport()->update();
}

// The single path by which the edits here change pending text. Both from and to are positions in
// the store and must not lie before _commitedLen. The whole pending text is rebuilt rather than
// patched, so that it is cut into pieces afresh.
void ConsoleTextView::replacePending(int from, int to, const QString& text) {
    // The pending input is laid down again as one piece of input text.
    const QString pending = shownText(_commitedLen, textLength());
    // Offsets are measured in the joined text, and before the truncation below, while the old
    // pieces and their separators still exist.
    const int joinedFrom = static_cast<int>(shownText(_commitedLen, from).size());
    const int joinedTo = static_cast<int>(shownText(_commitedLen, to).size());
    const int joinedCursor = static_cast<int>(shownText(_commitedLen, _cursor).size());
    // A step keeps the complete pending text and cursor from before the edit, so undoing means
    // putting that text back. Clearing _redo drops steps that no longer follow from the new text;
    // undo() and redo() set the list aside before they come here.
    _undo.push_back(UndoStep{pending, joinedCursor});
    _redo.clear();
    const QString edited = pending.left(joinedFrom) + text + pending.mid(joinedTo);
    // The pending input can begin in the middle of a line, after a prompt, so the change is
    // reported from the line that holds the boundary.
    const int fromLine = _lines.lineAt(_commitedLen);
    _lines.truncate(_commitedLen);
    _lines.append(edited, ConsoleStyle::Input, linePieceLength());
    // Back from offsets in the joined text to positions, which count the separators between pieces.
    int position = _commitedLen + joinedFrom + static_cast<int>(text.size());
    // Each continuation piece that starts at or before the position adds one for the separator in
    // front of it; real line breaks are already counted in the text. Take 25 units inserted at 0
    // and cut as 10, 10 and 5: the pieces start at 0, 11 and 22, and the position goes from 25 to
    // 26 to 27, the end of the text.
    for (int line = _lines.lineAt(_commitedLen) + 1; line < _lines.lineCount() && _lines.lineStart(line) <= position;
         line++) {
        if (_lines.continues(line)) position++;
    }
    _cursor = _anchor = qMin(position, textLength());
    textChanged(fromLine);
    selectionChanged();
}

// The selection is read after prepareUserEdit, so the edit uses the range as that call leaves it.
// With nothing selected this is a plain insertion at the cursor.
void ConsoleTextView::replaceSelection(const QString& text) {
    prepareUserEdit();
    replacePending(selectionStart(), selectionEnd(), text);
}

// Does not call prepareUserEdit: keyPressEvent has already turned away a selection or cursor that
// starts at or before the committed boundary.
void ConsoleTextView::deleteBackward() {
    if (hasSelection()) {
        replacePending(selectionStart(), selectionEnd(), QString());
        return;
    }
    int from = _cursor - 1;
    // A character outside the basic plane takes two units and must go as a whole. With its halves
    // at 5 and 6 and the cursor at 7, from moves from 6 to 5.
    if (characterAt(from).isLowSurrogate()) from--;
    replacePending(qMax(from, _commitedLen), _cursor, QString());
}

// When the selection or cursor starts in committed text, the key press only prepares for editing
// and deletes nothing. At the end of the text it does nothing either.
void ConsoleTextView::deleteForward(bool word) {
    if (selectionStart() < _commitedLen) {
        prepareUserEdit();
        return;
    }
    if (hasSelection()) {
        replacePending(selectionStart(), selectionEnd(), QString());
        return;
    }
    if (_cursor >= textLength()) return;
    int to = word ? wordBoundary(_cursor, true) : _cursor + 1;
    // Takes both halves of a surrogate pair, so that no lone half is left behind.
    if (!word && characterAt(_cursor).isHighSurrogate()) to++;
    replacePending(_cursor, qMin(to, textLength()), QString());
}

void ConsoleTextView::deleteWordBackward() {
    if (hasSelection()) {
        replacePending(selectionStart(), selectionEnd(), QString());
        return;
    }
    // The boundary wins over the word: with three committed letters followed directly by three
    // typed ones, the word starts at 0 but the deletion starts at 3.
    replacePending(qMax(_commitedLen, wordBoundary(_cursor, false)), _cursor, QString());
}

// In a line "foo  bar" that starts at 0, going forward from 3 passes the two blanks to 5 and then
// the word to 8; going backward from 8 passes the word and stops at 5.
int ConsoleTextView::wordBoundary(int position, bool forward) const {
    // Within the line of the position: past blanks, then past the word.
    const int line = _lines.lineAt(qMax(0, forward ? position : position - 1));
    const QString lineText = _lines.lineText(line);
    const int start = _lines.lineStart(line);
    int i = position - start;
    if (forward) {
        while (i < lineText.size() && !isWordCharacter(lineText.at(i))) i++;
        while (i < lineText.size() && isWordCharacter(lineText.at(i))) i++;
        return start + i;
    }
    if (i == 0) return qMax(0, position - 1);
    while (i > 0 && !isWordCharacter(lineText.at(i - 1))) i--;
    while (i > 0 && isWordCharacter(lineText.at(i - 1))) i--;
    return start + i;
}

// Works on the wrapped rows of the screen, not on whole lines. If the layout has no row for the
// position, the edges of the whole line are used.
int ConsoleTextView::lineEdge(int position, bool end) const {
    const int line = _lines.lineAt(position);
    const QTextLayout* layout = layoutOf(line);
    const int start = _lines.lineStart(line);
    const QTextLine row = layout->lineForTextPosition(position - start);
    if (!row.isValid()) return end ? start + _lines.lineLength(line) : start;
    if (!end) return start + row.textStart();
    const bool lastRow = row.lineNumber() + 1 == layout->lineCount();
    // The position after a wrapped row's last unit is also the start of the next row, so the end
    // of such a row is one less. A first row of 80 units ends at 79, while the last row ends after
    // its text.
    return start + row.textStart() + row.textLength() - (lastRow ? 0 : 1);
}

// Counts rows across lines that may each wrap into several. The wanted row is first numbered
// relative to the current line, then carried over into neighbouring lines until it falls inside
// one.
int ConsoleTextView::rowMove(int position, int rows) const {
    int line = _lines.lineAt(position);
    const QTextLayout* layout = layoutOf(line);
    int offset = position - _lines.lineStart(line);
    QTextLine row = layout->lineForTextPosition(offset);
    if (!row.isValid()) return position;
    // The remembered column is used when there is one, so passing through a short row does not
    // pull the cursor to the left for good.
    const qreal x = _preferredX >= 0 ? _preferredX : row.cursorToX(offset);
    int number = row.lineNumber() + rows;
    // From row 1 of a line, three rows up gives -2; if the line above has two rows, adding them
    // gives 0, that line's first row.
    while (number < 0 && line > 0) {
        line--;
        number += layoutOf(line)->lineCount();
    }
    while (number >= layoutOf(line)->lineCount() && line + 1 < _lines.lineCount()) {
        number -= layoutOf(line)->lineCount();
        line++;
    }
    layout = layoutOf(line);
    // A move beyond the first or last row of the text stops at that row and keeps its column.
    number = qBound(0, number, layout->lineCount() - 1);
    return _lines.lineStart(line) + layout->lineAt(number).xToCursor(x);
}

// Positions outside the text are clamped, so callers may pass one before the start or past the
// end. Keeping the anchor extends the selection. selectionChanged resets _preferredX, hence the
// copy that is put back after it.
void ConsoleTextView::moveCursor(int position, bool keepAnchor) {
    const int preferred = _preferredX;
    _cursor = qBound(0, position, textLength());
    if (!keepAnchor) _anchor = _cursor;
    selectionChanged();
    _preferredX = preferred;
    ensureCursorVisible();
}

// Pairs each plain movement with its selecting twin; kind picks the target and the twin decides
// whether the anchor stays. The cursor may go into committed text, since moving and selecting
// change nothing there.
bool ConsoleTextView::handleMovementKey(QKeyEvent* event) {
    using Key = QKeySequence::StandardKey;
    const struct {
        Key move;
        Key select;
        int kind;
    } moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, 0},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, 1},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, 2},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, 3},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, 4},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, 5},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, 6},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, 7},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, 8},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, 9},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, 10},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, 11},
    };
    for (const auto& m : moves) {
        const bool select = event->matches(m.select);
        if (!select && !event->matches(m.move)) continue;
        // The scroll bar's page step is taken as a number of rows.
        const int page = verticalScrollBar()->pageStep();
        int to = _cursor;
        bool keepColumn = false;
        switch (m.kind) {
        case 0:
            to = _cursor + 1;
            if (characterAt(_cursor).isHighSurrogate()) to++;
            // Without selecting, an existing selection collapses to its edge in the direction of
            // the key instead of moving one character from the cursor.
            if (!select && hasSelection()) to = selectionEnd();
            break;
        case 1:
            to = _cursor - 1;
            if (to > 0 && characterAt(to).isLowSurrogate()) to--;
            if (!select && hasSelection()) to = selectionStart();
            break;
        case 2: to = wordBoundary(_cursor, true); break;
        case 3: to = wordBoundary(_cursor, false); break;
        case 4:
        case 5:
        case 10:
        case 11: {
            const int rows = m.kind == 4 ? 1 : m.kind == 5 ? -1 : m.kind == 10 ? page : -page;
            // The first vertical move records the cursor's x, and later ones reuse it until
            // another kind of move or a change to the text resets it to -1.
            if (_preferredX < 0) {
                const int line = _lines.lineAt(_cursor);
                const int offset = _cursor - _lines.lineStart(line);
                const QTextLine row = layoutOf(line)->lineForTextPosition(offset);
                _preferredX = row.isValid() ? qRound(row.cursorToX(offset)) : 0;
            }
            to = rowMove(_cursor, rows);
            keepColumn = true;
            break;
        }
        case 6: to = lineEdge(_cursor, false); break;
        case 7: to = lineEdge(_cursor, true); break;
        case 8: to = 0; break;
        default: to = textLength(); break;
        }
        if (!keepColumn) _preferredX = -1;
        moveCursor(to, select);
        return true;
    }
    return false;
}

// Returns false for keys that are not commands, which lets keyPressEvent try movement and then
// typing. A null entry in the table stands for zooming, because zoom takes an argument and does
// not fit the member pointer type.
bool ConsoleTextView::handleCommandKey(QKeyEvent* event) {
    const std::pair<QKeySequence::StandardKey, void (ConsoleTextView::*)()> commands[] = {
        {QKeySequence::Copy, &ConsoleTextView::copy},
        {QKeySequence::Cut, &ConsoleTextView::cutCommand},
        {QKeySequence::Paste, &ConsoleTextView::paste},
        {QKeySequence::SelectAll, &ConsoleTextView::selectAll},
        {QKeySequence::Undo, &ConsoleTextView::undo},
        {QKeySequence::Redo, &ConsoleTextView::redo},
        {QKeySequence::ZoomIn, nullptr},
        {QKeySequence::ZoomOut, nullptr},
    };
    for (const auto& [key, command] : commands) {
        if (!event->matches(key)) continue;
        if (command) {
            (this->*command)();
        } else {
            zoom(key == QKeySequence::ZoomIn ? 1 : -1);
        }
        return true;
    }
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteForward(event->matches(QKeySequence::DeleteEndOfWord));
        return true;
    }
    if (event->matches(QKeySequence::Find)) {
        showFindBar();
        return true;
    }
    return false;
}

// The order of the tests matters: Backspace, end of input and Return are settled before the
// general commands, then come movements, and what is left is typed if it is printable. Keys that
// match nothing go to the base class.
void ConsoleTextView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        // This check guards both backward deletions below, which do not look at the boundary for a
        // selection themselves.
        if (selectionStart() <= _commitedLen) {
            QApplication::beep();
            return;
        }
        if (event->matches(QKeySequence::DeleteStartOfWord)) {
            deleteWordBackward();
        } else {
            deleteBackward();
        }
        return;
    }
    // The keypad flag is masked out, but a further modifier such as Shift makes this a different
    // key.
    if (key == Qt::Key_D && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        // End of input, as on a terminal: only on an empty input line.
        if (!_studentProgramCompleted && textLength() == _commitedLen) closeInput();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The newline becomes part of the pending text first, so that sendPendingInput passes it
        // on with the line. That function reads from _commitedLen, so it has to run before
        // commit(). Once the program has completed, Return ends the session and sends nothing.
        replaceSelection(QStringLiteral("\n"));
        if (_studentProgramCompleted) {
            onTerminate();
            return;
        }
        sendPendingInput();
        commit();
        return;
    }
    if (handleCommandKey(event) || handleMovementKey(event)) return;
    const QString text = event->text();
    const bool ctrl = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // A surrogate is let through because the first half of a pair does not count as printable by
    // itself.
    if (!ctrl && !text.isEmpty() &&
        (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t') || text.at(0).isSurrogate())) {
        replaceSelection(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool ConsoleTextView::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is typed, not a move to the next widget.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the view handles itself go to it before the menus' shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which then
        // reaches keyPressEvent.
        if (key->matches(QKeySequence::Delete) || key->matches(QKeySequence::MoveToStartOfDocument) ||
            key->matches(QKeySequence::MoveToEndOfDocument)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Takes everything after the committed boundary, joined by shownText, and hands it over as UTF-8
// with Unicode line separators turned into newlines.
void ConsoleTextView::sendPendingInput() {
    QString text = shownText(_commitedLen, textLength());
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    writeInput(text.toUtf8());
}

// Committed text is inserted before the composition is looked at, so the lines refreshed below are
// found from the new cursor. The composition itself stays in _preedit and is not put into _lines;
// when it ends, the empty string differs from the old one and the refresh removes it from view.
void ConsoleTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) prepareUserEdit();
    if (!event->commitString().isEmpty()) replaceSelection(event->commitString());
    if (event->preeditString() != _preedit) {
        // Text being composed shows at the cursor until it is committed.
        _preedit = event->preeditString();
        forgetLayoutsFrom(_lines.lineAt(_cursor));
        textChanged(_lines.lineAt(_cursor));
    }
    event->accept();
}

QVariant ConsoleTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImCursorRectangle: return cursorRect();
    case Qt::ImFont: return font();
    // Counted from the start of the cursor's line, because the surrounding text given to the input
    // method is just that line.
    case Qt::ImCursorPosition: return _cursor - _lines.lineStart(_lines.lineAt(_cursor));
    case Qt::ImAnchorPosition: return _anchor - _lines.lineStart(_lines.lineAt(_cursor));
    case Qt::ImSurroundingText: return _lines.lineText(_lines.lineAt(_cursor));
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImEnabled: return true;
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Pasting, middle clicks and drops all arrive here, and data without text is ignored.
void ConsoleTextView::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) insertTyped(source->text());
}

void ConsoleTextView::insertTyped(const QString& text) { replaceSelection(text); }

QMimeData* ConsoleTextView::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    mime->setText(selectedText());
    return mime;
}

void ConsoleTextView::copy() {
    // An empty selection leaves the clipboard as it is. The clipboard takes ownership of the new
    // data object.
    if (hasSelection()) QApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void ConsoleTextView::paste() {
    if (const QMimeData* mime = QApplication::clipboard()->mimeData()) insertFromMimeData(mime);
}

void ConsoleTextView::selectAll() { setSelection(0, textLength()); }

// Copies before removing, since the removal collapses the selection. Whether something is selected
// is asked after prepareUserEdit, which may have a say in it.
void ConsoleTextView::cutCommand() {
    prepareUserEdit();
    if (!hasSelection()) return;
    copy();
    replacePending(selectionStart(), selectionEnd(), QString());
}

void ConsoleTextView::deleteCommand() {
    prepareUserEdit();
    if (hasSelection()) replacePending(selectionStart(), selectionEnd(), QString());
}

// Puts back the last saved pending text. After typing "a" and then "b", _undo holds "" and "a";
// undoing takes "a", replacePending saves "ab" on _undo, and that entry is moved to the redo list,
// leaving "" for the next undo.
void ConsoleTextView::undo() {
    prepareUserEdit();
    if (_undo.empty()) return;
    const UndoStep step = _undo.back();
    _undo.pop_back();
    // Set aside because replacePending clears _redo.
    std::vector<UndoStep> redo = std::move(_redo);
    const int end = textLength();
    replacePending(_commitedLen, end, step.pending);
    redo.push_back(_undo.back());
    _undo.pop_back();
    _redo = std::move(redo);
    setSelection(_commitedLen + step.cursor, _commitedLen + step.cursor);
}

void ConsoleTextView::redo() {
    prepareUserEdit();
    if (_redo.empty()) return;
    const UndoStep step = _redo.back();
    _redo.pop_back();
    // The remaining steps are set aside for the same reason as in undo(). Here the entry that
    // replacePending adds to _undo stays, so the redone edit can be undone again.
    std::vector<UndoStep> redo = std::move(_redo);
    replacePending(_commitedLen, textLength(), step.pending);
    _redo = std::move(redo);
    setSelection(_commitedLen + step.cursor, _commitedLen + step.cursor);
}

void ConsoleTextView::mousePressEvent(QMouseEvent* event) {
    // Pastes the primary selection where the platform has one, without moving the cursor to the
    // clicked point first.
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            if (const QMimeData* mime = clipboard->mimeData(QClipboard::Selection)) insertFromMimeData(mime);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    _selecting = true;
    _preferredX = -1;
    // A plain click drops the old anchor; with Shift held the anchor stays and the selection
    // reaches to the click.
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ConsoleTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!_selecting) return;
    _lastMouse = event->position().toPoint();
    const bool outside = _lastMouse.y() < 0 || _lastMouse.y() > viewport()->height();
    // The timer runs while the pointer is above or below the viewport. It is not started again
    // while active, because that would restart its interval with each mouse move.
    if (outside && !_autoScroll.isActive()) _autoScroll.start();
    if (!outside) _autoScroll.stop();
    const int position = positionAt(_lastMouse);
    // Just the cursor moves; the anchor stays where the press left it.
    _cursor = position;
    selectionChanged();
}

void ConsoleTextView::mouseReleaseEvent(QMouseEvent*) {
    _selecting = false;
    _autoScroll.stop();
}

// Grows the range both ways from the clicked position within its line. In "foo bar" a click at 5
// gives 4 to 7; between two characters that are not part of words the selection is empty.
void ConsoleTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int position = positionAt(event->position().toPoint());
    const int line = _lines.lineAt(position);
    const QString text = _lines.lineText(line);
    const int start = _lines.lineStart(line);
    int from = position - start;
    int to = from;
    while (from > 0 && isWordCharacter(text.at(from - 1))) from--;
    while (to < text.size() && isWordCharacter(text.at(to))) to++;
    setSelection(start + from, start + to);
}

void ConsoleTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ConsoleTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ConsoleTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ConsoleTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ConsoleTextView::dropEvent(QDropEvent* event) {
    // Always a copy: a move would delete the dragged text at its source, which may be committed.
    event->setDropAction(Qt::CopyAction);
    insertFromMimeData(event->mimeData());
    event->accept();
}

// The entries' states are worked out when the menu opens. Cut and Delete need a selection that
// lies wholly behind the committed boundary, while Copy accepts one anywhere.
void ConsoleTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu;
    const struct {
        const char* name;
        const char* text;
        QKeySequence::StandardKey key;
        void (ConsoleTextView::*command)();
        bool enabled;
    } items[] = {
        {"edit-undo", "&Undo", QKeySequence::Undo, &ConsoleTextView::undo, !_undo.empty()},
        {"edit-redo", "&Redo", QKeySequence::Redo, &ConsoleTextView::redo, !_redo.empty()},
        {"edit-cut", "Cu&t", QKeySequence::Cut, &ConsoleTextView::cutCommand,
         selectionStart() >= _commitedLen && hasSelection()},
        {"edit-copy", "&Copy", QKeySequence::Copy, &ConsoleTextView::copy, hasSelection()},
        {"edit-paste", "&Paste", QKeySequence::Paste, &ConsoleTextView::paste, true},
        {"edit-delete", "Delete", QKeySequence::Delete, &ConsoleTextView::deleteCommand,
         selectionStart() >= _commitedLen && hasSelection()},
        {"select-all", "Select All", QKeySequence::SelectAll, &ConsoleTextView::selectAll, textLength() > 0},
    };
    for (const auto& item : items) {
        QAction* action = menu.addAction(tr(item.text));
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(QKeySequence(item.key));
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, item.command);
        // Separators follow Redo and Delete, which sets undo, editing and selecting apart.
        if (item.command == &ConsoleTextView::redo || item.command == &ConsoleTextView::deleteCommand) {
            menu.addSeparator();
        }
    }
    // Blocks until the menu closes, so the local menu and the actions it owns live long enough for
    // the chosen command.
    menu.exec(event->globalPos());
}
