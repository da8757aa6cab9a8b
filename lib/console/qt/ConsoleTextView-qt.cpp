// The console view's text: appending output, the committed boundary and the output limit.
#include "ConsoleTextView-qt.h"

#include "consolebackend.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextLayout>

// Takes in the console's output and keeps its text positions valid while old lines are trimmed
// away. Output enters through appendString, which stores it, moves the committed boundary, trims
// to the limit, puts the cursor at the end and has textChanged refresh the view. _commitedLen,
// _cursor and _anchor are offsets into the whole text, so trimming must shift all three. Text
// before _commitedLen is closed to user edits, which rangeForUserTextChange enforces by sending
// them to the end.
ConsoleTextView* gConsoleView = nullptr;

namespace {

const QString kTrimmedLine = QStringLiteral("[earlier output trimmed]");

}  // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    const auto [maxLines, maxMegabytes] = consoleOutputLimitFromEnvironment();
    _maxLines = maxLines;
    _maxCharacters = consoleCharactersIn(maxMegabytes);
    installConsoleAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // The viewport isn't cleared before painting, so paintEvent has to fill the whole of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    applyFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    onTerminate = [] { QApplication::quit(); };
    _flushTimer.setSingleShot(true);
    _flushTimer.setInterval(10);
    connect(&_flushTimer, &QTimer::timeout, this, [this] { flushOutput(); });
    _autoScroll.setInterval(50);
    connect(&_autoScroll, &QTimer::timeout, this, [this] {
        // Scrolls first, so that a pointer resting outside the viewport is matched against the
        // lines now showing.
        const int y = _lastMouse.y();
        if (y < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        if (y > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        moveCursor(positionAt(_lastMouse), true);
    });
}

ConsoleTextView::~ConsoleTextView() = default;

QColor ConsoleTextView::colourOf(ConsoleStyle style) {
    switch (style) {
    case ConsoleStyle::Input: return QColor(Qt::blue);
    case ConsoleStyle::Error: return QColor(Qt::red);
    case ConsoleStyle::Trimmed: return QColor(Qt::gray);
    case ConsoleStyle::Output: break;
    }
    return QColor(Qt::black);
}

// Cached layouts were built with the old font, and line heights and the scroll range follow from
// it.
void ConsoleTextView::applyFont(const QFont& font) {
    setFont(font);
    forgetLayouts();
    textChanged(0);
}

void ConsoleTextView::appendString(const QString& given, ConsoleStyle style) {
    // The store holds whole characters: half of a pair waits for the other half.
    QString text = _heldSurrogate.isNull() ? given : QString(_heldSurrogate) + given;
    _heldSurrogate = QChar();
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        _heldSurrogate = text.back();
        text.chop(1);
    }
    // New text may continue the last line, so that line's layout is stale as well.
    const int fromLine = _lines.lineCount() - 1;
    _lines.append(text, style, linePieceLength());
    // Moved before trimming, because trimToLimit won't cut past the committed boundary.
    _commitedLen = textLength();
    trimToLimit();
    _cursor = _anchor = textLength();
    commit();
    textChanged(qMin(fromLine, _lines.lineCount() - 1));
    if (QAccessible::isActive()) {
        // Counted back from the end, which stays right after a trim: a length of 500 with 20 new
        // characters gives 480.
        QAccessibleTextInsertEvent inserted(this, textLength() - static_cast<int>(text.size()), text);
        QAccessible::updateAccessibility(&inserted);
    }
    orderFront();
}

void ConsoleTextView::setOutputLimit(int maxLines, int maxCharacters) {
    _maxLines = qMax(1, maxLines);
    _maxCharacters = qMax(1, maxCharacters);
    trimToLimit();
    textChanged(0);
}

void ConsoleTextView::trimToLimit() {
    const int lines = _lines.lineCount();
    const int characters = textLength();
    // With a limit of 10000 lines, keepLines is 10000 - 39 - 1 = 9960, so the 10001st line makes
    // first 41.
    if (lines <= _maxLines && characters <= _maxCharacters) return;
    // Trimming a little below the limit keeps a trickle of output from trimming at every line.
    const int keepLines = qMax(1, _maxLines - _maxLines / 256 - 1);
    const int keepCharacters =
        qMax(1, _maxCharacters - _maxCharacters / 256 - static_cast<int>(kTrimmedLine.size()) - 1);
    int first = qMax(0, lines - keepLines);
    const int cut = qMax(0, characters - keepCharacters);
    const int cutLine = _lines.lineAt(cut);
    // Only whole lines go: a cut inside a line rounds up to the next, so cut 310 in a line
    // starting at 300 removes that line too.
    first = qMax(first, cutLine + (_lines.lineStart(cutLine) < cut));
    // Pending input stays.
    first = qMin(first, _lines.lineAt(_commitedLen));
    if (first <= (_lines.isTrimmed() ? 1 : 0) || first >= lines) return;
    const int before = textLength();
    _lines.trimFront(first, kTrimmedLine);
    // Measured rather than summed from the removed lines, because the notice adds characters of
    // its own. Cursor and anchor stop at 0 if their text is gone.
    const int shift = before - textLength();
    _commitedLen -= shift;
    _cursor = qMax(0, _cursor - shift);
    _anchor = qMax(0, _anchor - shift);
    forgetLayouts();
}

QString ConsoleTextView::shownText(int from, int to) const { return _lines.text(from, to, true); }

QString ConsoleTextView::toPlainText() const { return _lines.text(0, textLength(), false); }

// Returns a start and a length. A selection reaching into committed text is dropped, not clipped:
// with 100 committed, selecting 95 to 105 yields an insertion at the end.
std::pair<int, int> ConsoleTextView::rangeForUserTextChange() {
    if (selectionStart() >= _commitedLen) return {selectionStart(), selectionEnd() - selectionStart()};
    setSelection(textLength(), textLength());
    return {_cursor, 0};
}

// Undo steps recorded before the boundary moved would alter text that is now committed, so both
// stacks are emptied.
void ConsoleTextView::commit() {
    _commitedLen = textLength();
    _undo.clear();
    _redo.clear();
}

void ConsoleTextView::clear() {
    _lines.clear();
    _cursor = _anchor = 0;
    commit();
    forgetLayouts();
    textChanged(0);
}

// The anchor may lie after the position; both are clamped to the text but not swapped.
void ConsoleTextView::setSelection(int anchor, int position) {
    const int length = textLength();
    _anchor = qBound(0, anchor, length);
    _cursor = qBound(0, position, length);
    selectionChanged();
}

void ConsoleTextView::studentProgramCompleted() {
    // Output still in the pipes has to be read before decoding is finished.
    drainPipes();
    finishDecoding();
    _studentProgramCompleted = true;
    makeKeyAndOrderFront();
}
