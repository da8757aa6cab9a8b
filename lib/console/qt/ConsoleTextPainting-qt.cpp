// The console view's layout and painting: only the lines on screen are laid out, each once until it changes.
#include "ConsoleTextView-qt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Lays out, measures and paints the console's lines, and converts between text positions and
// viewport points. Work on a line goes through layoutOf, which builds a layout or reuses the one
// in _layouts. shownLines decides which lines are on screen and at what height, and painting, hit
// testing and cursor placement share its answer. The scroll bar counts lines, not pixels, and at
// its maximum the view is anchored to the bottom instead of the top. After an edit, textChanged
// drops stale layouts before anything is measured again.
constexpr int kMargin = 4;
// Lines longer than this are kept in pieces of at most this length: laying out one line costs about its length
// times the length of its longest run without a blank.
constexpr int kLinePiece = 1024;
// Layouts kept beyond those of the last paint.
constexpr size_t kCachedLayouts = 2048;

// With CONSOLE_PAINT_LOG set, each paint appends its time and the first and last lines it showed to that file:
// the console benchmarks time scrolling with it.
void logPaint(const ConsoleLineStore& lines, int first, int last) {
    // Set once, on the first paint: later changes to the variable have no effect, and a file that
    // can't be opened leaves logging off.
    static std::FILE* log = [] {
        const char* path = std::getenv("CONSOLE_PAINT_LOG");
        return path ? std::fopen(path, "a") : nullptr;
    }();
    if (log == nullptr) return;
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The temporary byte arrays live until the end of this statement, so their constData pointers
    // hold for the whole call.
    std::fprintf(log, "%.6f\t%s\t%s\n", now, lines.lineText(first).left(60).toUtf8().constData(),
                 lines.lineText(last).left(60).toUtf8().constData());
    std::fflush(log);
}

}  // namespace

int ConsoleTextView::layoutWidth() const { return qMax(1, viewport()->width() - 2 * kMargin); }

int ConsoleTextView::linePieceLength() const {
    // Whole rows of the fixed-pitch font, so that the pieces of a line wrap like one line at this width.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
    // With 80 columns a piece is 1024 / 80 * 80 = 960 characters, exactly 12 full rows. A zero
    // advance gives 0 columns and falls back to kLinePiece.
    const int columns = advance > 0 ? qFloor(layoutWidth() / advance) : 0;
    if (columns <= 0 || columns >= kLinePiece) return kLinePiece;
    return kLinePiece / columns * columns;
}

// The cache owns the returned layout, so the pointer is good only until that line is forgotten or
// trimmed. A cached layout is reused when the line's length is unchanged; a change of font, width,
// colours or preedit text doesn't alter the length, so it needs a forget call first.
QTextLayout* ConsoleTextView::layoutOf(int line) const {
    CachedLayout& cached = _layouts[_lines.lineKey(line)];
    // Stamped on a cache hit too, or trimLayoutCache would drop lines that are still on screen.
    cached.used = _paintRound;
    const int length = _lines.lineLength(line);
    if (cached.layout && cached.length == length) return cached.layout.get();
    cached.length = length;
    cached.layout = std::make_unique<QTextLayout>(_lines.lineText(line), font());
    QTextLayout* layout = cached.layout.get();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const auto runs = _lines.lineRuns(line);
    QList<QTextLayout::FormatRange> formats;
    for (size_t i = 0; i < runs.size(); i++) {
        // A run ends where the next one starts, and the last ends with the line: runs at 0 and 5
        // in a line of 12 give lengths 5 and 7.
        const int end = i + 1 < runs.size() ? runs[i + 1].first : length;
        if (end <= runs[i].first) continue;
        QTextLayout::FormatRange range;
        range.start = runs[i].first;
        range.length = end - runs[i].first;
        range.format.setForeground(colourOf(runs[i].second));
        formats.append(range);
    }
    layout->setFormats(formats);
    // Preedit text is only displayed, at the cursor's offset within its line; it isn't in the
    // store and doesn't count in the line's length.
    if (!_preedit.isEmpty() && line == _lines.lineAt(_cursor)) {
        layout->setPreeditArea(_cursor - _lines.lineStart(line), _preedit);
    }
    const int width = layoutWidth();
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        // A row's height is known only after its width is set, so this must come before the height
        // is added up.
        row.setLineWidth(width);
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    layout->endLayout();
    return layout;
}

const QTextLayout* ConsoleTextView::lineLayout(int line) const { return layoutOf(line); }

// Rounded up so that the next line starts on a whole pixel below this one: 16.2 becomes 17.
int ConsoleTextView::lineHeight(int line) const { return qCeil(layoutOf(line)->boundingRect().height()); }

// Relies on line keys rising with line numbers, so that everything from this key on belongs to
// this line or a later one.
void ConsoleTextView::forgetLayoutsFrom(int line) {
    if (line >= _lines.lineCount()) return;
    _layouts.erase(_layouts.lower_bound(_lines.lineKey(line)), _layouts.end());
}

void ConsoleTextView::forgetLayouts() { _layouts.clear(); }

void ConsoleTextView::trimLayoutCache() {
    // Only at twice the bound, so that trims stay rare.
    if (_layouts.size() <= 2 * kCachedLayouts) return;
    for (auto it = _layouts.begin(); it != _layouts.end();) {
        it = it->second.used != _paintRound ? _layouts.erase(it) : std::next(it);
    }
    // Without paints (a hidden window) every layout counts as used: the oldest lines go first.
    while (_layouts.size() > kCachedLayouts) _layouts.erase(_layouts.begin());
}

// Needs the first line whose text changed; layouts above it are kept. The order matters: the
// scroll range is measured from fresh layouts, and ensureCursorVisible compares against the new
// maximum.
void ConsoleTextView::textChanged(int fromLine) {
    forgetLayoutsFrom(qMax(0, fromLine));
    trimLayoutCache();
    updateScrollRange();
    ensureCursorVisible();
    viewport()->update();
}

void ConsoleTextView::updateScrollRange() {
    // The last line that can be at the top: the one at the top when the end of the text is at the bottom.
    const int room = viewport()->height() - 2 * kMargin;
    int height = 0;
    int top = _lines.lineCount() - 1;
    for (; top >= 0; top--) {
        height += lineHeight(top);
        if (height > room) break;
    }
    QScrollBar* bar = verticalScrollBar();
    // Read before setRange moves the maximum, so that a view at the end follows new output and one
    // scrolled back stays put.
    const bool atEnd = bar->value() >= bar->maximum();
    bar->setRange(0, qMax(0, top));
    bar->setPageStep(qMax(1, room / qMax(1, QFontMetrics(font()).height())));
    if (atEnd) bar->setValue(bar->maximum());
}

// A maximum of 0 means that the text fits, and then it starts at the top margin.
bool ConsoleTextView::bottomAligned() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->maximum() > 0 && bar->value() >= bar->maximum();
}

std::vector<ConsoleTextView::ShownLine> ConsoleTextView::shownLines() const {
    std::vector<ShownLine> shown;
    const int bottom = viewport()->height() - kMargin;
    if (bottomAligned()) {
        // Stacks lines upwards from the bottom margin, then reverses them into reading order. For
        // 20-pixel lines in a 100-pixel viewport the tops are 76, 56, 36, 16 and -4, so the first
        // line may be cut off above.
        int y = bottom;
        for (int line = _lines.lineCount() - 1; line >= 0 && y > 0; line--) {
            y -= lineHeight(line);
            shown.push_back(ShownLine{line, y});
        }
        std::reverse(shown.begin(), shown.end());
        return shown;
    }
    int y = kMargin;
    for (int line = verticalScrollBar()->value(); line < _lines.lineCount() && y < viewport()->height(); line++) {
        shown.push_back(ShownLine{line, y});
        y += lineHeight(line);
    }
    return shown;
}

void ConsoleTextView::scrollToEnd() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void ConsoleTextView::ensureCursorVisible() {
    const int line = _lines.lineAt(_cursor);
    QScrollBar* bar = verticalScrollBar();
    // A line past the maximum can't be put at the top, so the view goes to the end instead. The
    // line at the maximum may be partly cut off there, hence the test on the cursor itself.
    if (line >= bar->maximum()) {
        if (line > bar->maximum() || !cursorRect().intersects(viewport()->rect())) scrollToEnd();
        return;
    }
    const std::vector<ShownLine> shown = shownLines();
    // The whole line must fit; one taller than the viewport never does, and is moved to the top.
    const bool onScreen = std::any_of(shown.begin(), shown.end(), [&](const ShownLine& s) {
        return s.line == line && s.top >= 0 && s.top + lineHeight(line) <= viewport()->height();
    });
    if (!onScreen) bar->setValue(line);
}

// The deltas are in lines, whose heights differ, so the pixels can't simply be shifted and the
// viewport is repainted.
void ConsoleTextView::scrollContentsBy(int, int) { viewport()->update(); }

void ConsoleTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapping depends only on the width, so a change of height keeps the layouts.
    if (_layoutWidth != layoutWidth()) {
        _layoutWidth = layoutWidth();
        forgetLayouts();
    }
    const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    updateScrollRange();
    if (atEnd) scrollToEnd();
    if (_findBar && _findBar->isVisible()) showFindBar();
}

QRect ConsoleTextView::positionRect(int position) const {
    position = qBound(0, position, textLength());
    const int line = _lines.lineAt(position);
    for (const ShownLine& shown : shownLines()) {
        if (shown.line != line) continue;
        const QTextLayout* layout = layoutOf(line);
        const int offset = position - _lines.lineStart(line);
        const QTextLine row = layout->lineForTextPosition(qMin(offset, _lines.lineLength(line)));
        if (!row.isValid()) break;
        const int x = kMargin + qRound(row.cursorToX(offset));
        return QRect(x, shown.top + qRound(row.y()), 1, qCeil(row.height()));
    }
    // Off-screen positions get a rectangle outside the viewport, which intersects nothing visible.
    return QRect(-10, -10, 1, 1);
}

// Points above the first shown line give its start, points below the last give its end, and an
// empty view gives 0.
int ConsoleTextView::positionAt(const QPoint& point) const {
    const std::vector<ShownLine> shown = shownLines();
    if (shown.empty()) return 0;
    if (point.y() < shown.front().top) return _lines.lineStart(shown.front().line);
    for (const ShownLine& s : shown) {
        const QTextLayout* layout = layoutOf(s.line);
        const int y = point.y() - s.top;
        if (y >= qCeil(layout->boundingRect().height())) continue;
        for (int i = 0; i < layout->lineCount(); i++) {
            const QTextLine row = layout->lineAt(i);
            // The last row also takes the fraction of a pixel added when the line's height was
            // rounded up.
            if (y < row.y() + row.height() || i + 1 == layout->lineCount()) {
                return _lines.lineStart(s.line) + row.xToCursor(point.x() - kMargin);
            }
        }
    }
    const int last = shown.back().line;
    return _lines.lineStart(last) + _lines.lineLength(last);
}

void ConsoleTextView::paintEvent(QPaintEvent*) {
    // Advanced before any layout is fetched, so that the lines of this paint differ from older
    // ones when the cache is trimmed.
    _paintRound++;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const int selStart = selectionStart();
    const int selEnd = selectionEnd();
    const int cursorLine = _lines.lineAt(_cursor);
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    QTextCharFormat found;
    found.setBackground(QColor(255, 230, 90));
    const std::vector<ShownLine> visible = shownLines();
    for (const ShownLine& shown : visible) {
        QTextLayout* layout = layoutOf(shown.line);
        const int start = _lines.lineStart(shown.line);
        const int length = _lines.lineLength(shown.line);
        QList<QTextLayout::FormatRange> overlays;
        if (!_findText.isEmpty()) {
            const QString text = layout->text();
            // Searches one stored line at a time, so a match running across two isn't marked.
            // Matches don't overlap: "aa" in "aaaa" is found at 0 and 2.
            for (qsizetype at = text.indexOf(_findText, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(_findText, at + _findText.size(), Qt::CaseInsensitive)) {
                overlays.append({static_cast<int>(at), static_cast<int>(_findText.size()), found});
            }
        }
        // Clips the selection to this line: for a line at 100 of length 20, a selection from 90 to
        // 110 gives offset 0 and length 10.
        if (selStart < start + length && selEnd > start) {
            const int from = qMax(selStart, start) - start;
            overlays.append({from, qMin(selEnd, start + length) - start - from, selected});
        }
        layout->draw(&painter, QPointF(kMargin, shown.top), overlays);
        if (shown.line == cursorLine && hasFocus()) {
            layout->drawCursor(&painter, QPointF(kMargin, shown.top), _cursor - start, 1);
        }
    }
    if (!visible.empty()) logPaint(_lines, visible.front().line, visible.back().line);
    trimLayoutCache();
}
