// The console's View commands: zoom kept in the console font file, Find with its bar, and Save Output As.
#include "ConsoleTextView-qt.h"

#include "ConsoleFontFile-qt.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolButton>

namespace {

constexpr int kSmallestPointSize = 4;
constexpr int kLargestPointSize = 96;

// Return finds the next match, Shift+Return the one before, Escape closes the bar.
class FindField : public QLineEdit {
public:
    // The view is borrowed: it owns the bar and through it this field, so it outlives the pointer.
    FindField(ConsoleTextView* view, QWidget* parent) : QLineEdit(parent), _view(view) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Returning without the base class leaves the event accepted, so it does not travel up
            // to the console view, an ancestor of this field.
            _view->find(text(), event->modifiers() & Qt::ShiftModifier);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            _view->hideFindBar();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    ConsoleTextView* _view;
};

}  // namespace

void ConsoleTextView::zoom(int steps) {
    // The result stays within 4 to 96 points: at 95, three steps up give 96.
    zoomTo(qBound(kSmallestPointSize, font().pointSize() + steps, kLargestPointSize));
}

void ConsoleTextView::resetZoom() { zoomTo(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize()); }

// zoom and resetZoom both end here, so the size shown and the size in the font file change
// together.
void ConsoleTextView::zoomTo(int pointSize) {
    QFont larger = font();
    larger.setPointSize(pointSize);
    applyFont(larger);
    writeConsoleFontPointSize(pointSize);
}

bool ConsoleTextView::find(const QString& text, bool backward) {
    // Stored and repainted before the early return, so an empty search text also removes the old
    // highlights.
    _findText = text;
    viewport()->update();
    if (text.isEmpty()) return false;
    const int lines = _lines.lineCount();
    // Forward starts after the selection and backward before it, so repeating a search moves on
    // from the match just selected.
    const int from = backward ? selectionStart() : selectionEnd();
    const int first = _lines.lineAt(from);
    // Every line once, from the cursor's, wrapping around; the cursor's line is looked at on both sides of it.
    for (int step = 0; step <= lines; step++) {
        const int line = backward ? (first - step + lines) % lines : (first + step) % lines;
        const QString lineText = _lines.lineText(line);
        const int start = _lines.lineStart(line);
        qsizetype at;
        if (backward) {
            // lastIndexOf takes the last column a match may start at, and -1 means the end of the
            // line. A cursor at column 0 also gives -1, so step 0 must skip that line.
            const int before = step == 0 ? from - start - 1 : -1;
            if (step == 0 && before < 0) continue;
            at = lineText.lastIndexOf(text, before, Qt::CaseInsensitive);
            // Step 0 has covered the starts below from. A lone match that is already selected
            // starts at from itself, so it is found again here.
            if (step == lines && at >= 0 && start + at < from) at = -1;
        } else {
            at = lineText.indexOf(text, step == 0 ? from - start : 0, Qt::CaseInsensitive);
            // With the line at 100 and 104 to 107 selected, step 0 looks from column 7. Here a
            // match at 104 counts, while one from 107 on was covered.
            if (step == lines && at >= 0 && start + at >= from) at = -1;
        }
        if (at < 0) continue;
        setSelection(start + static_cast<int>(at), start + static_cast<int>(at + text.size()));
        ensureCursorVisible();
        return true;
    }
    QApplication::beep();
    return false;
}

void ConsoleTextView::clearFind() {
    _findText.clear();
    viewport()->update();
}

void ConsoleTextView::showFindBar() {
    if (_findBar == nullptr) {
        _findBar = new QWidget(this);
        _findBar->setObjectName(QStringLiteral("findBar"));
        _findBar->setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(_findBar);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->addWidget(new QLabel(tr("Find:"), _findBar));
        auto* field = new FindField(this, _findBar);
        field->setObjectName(QStringLiteral("findField"));
        layout->addWidget(field, 1);
        const struct {
            const char* name;
            const char* text;
            bool backward;
        } buttons[] = {{"findPrevious", "Previous", true}, {"findNext", "Next", false}};
        for (const auto& b : buttons) {
            auto* button = new QToolButton(_findBar);
            button->setObjectName(QLatin1String(b.name));
            button->setText(tr(b.text));
            const bool backward = b.backward;
            connect(button, &QToolButton::clicked, this, [this, field, backward] { find(field->text(), backward); });
            layout->addWidget(button);
        }
        auto* close = new QToolButton(_findBar);
        close->setText(QStringLiteral("\u00d7"));
        connect(close, &QToolButton::clicked, this, [this] { hideFindBar(); });
        layout->addWidget(close);
        // Typing finds as it goes, from where the current match starts.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            // find goes on from the selection's end. Without this, extending "er" matched at 10 to
            // "err" would search from 12 and pass over the match at 10.
            setSelection(selectionStart(), selectionStart());
            find(text);
        });
    }
    const int height = _findBar->sizeHint().height();
    // The margin frees a strip under the text; no layout manages the bar, so it is placed there by
    // hand.
    setViewportMargins(0, 0, 0, height);
    _findBar->setGeometry(0, this->height() - height - frameWidth(), width() - verticalScrollBar()->width(), height);
    _findBar->show();
    auto* field = _findBar->findChild<QLineEdit*>(QStringLiteral("findField"));
    if (hasSelection() && !selectedText().contains(QLatin1Char('\n'))) field->setText(selectedText());
    field->selectAll();
    field->setFocus();
    // setText does not emit textEdited, so the highlights are set here and the selection stays
    // where it is.
    _findText = field->text();
    viewport()->update();
}

void ConsoleTextView::hideFindBar() {
    if (_findBar) _findBar->hide();
    setViewportMargins(0, 0, 0, 0);
    clearFind();
    setFocus();
}

bool ConsoleTextView::saveOutput(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Line by line, so that a long output never needs one string for all of it.
    bool written = true;
    constexpr int kLinesAtATime = 4096;
    for (int line = 0; line < _lines.lineCount() && written; line += kLinesAtATime) {
        const int last = qMin(_lines.lineCount(), line + kLinesAtATime) - 1;
        // The extra 1 takes in the break after the batch, except after the last line. 10000 lines
        // go out as 0 to 4095, 4096 to 8191 and 8192 to 9999.
        const int end = _lines.lineStart(last) + _lines.lineLength(last) + (last + 1 < _lines.lineCount() ? 1 : 0);
        const QByteArray bytes = shownText(_lines.lineStart(line), end).toUtf8();
        written = file.write(bytes) == bytes.size();
    }
    // QFile buffers, so a write error may show only at the flush, which comes first to run even
    // after a failed write.
    return file.flush() && written;
}

void ConsoleTextView::saveOutputAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Output As"), QStringLiteral("output.txt"));
    if (path.isEmpty()) return;
    if (!saveOutput(path)) {
        QMessageBox::warning(this, tr("Save Output As"), tr("The output could not be saved to %1.").arg(path));
    }
}
