// What a screen reader reads of the console: its text, the cursor and the selection.
#include "ConsoleTextView-qt.h"

#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

// Presents the console view to assistive technology as an editable, multi-line text widget. The
// factory wraps a ConsoleTextView in this adapter once installConsoleAccessibility has registered
// it with Qt. The adapter keeps no text or selection of its own: queries and changes go straight
// to the view, and offsets are the view's own text positions.
class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ConsoleAccessible(ConsoleTextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return view()->toPlainText();
        if (kind == QAccessible::Name) return QStringLiteral("Console");
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && view()->hasSelection()) {
            *start = view()->selectionStart();
            *end = view()->selectionEnd();
        }
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    // The view has at most one selection, so the index is ignored; selecting from the cursor to
    // itself leaves an empty selection there.
    void removeSelection(int) override { view()->setSelection(view()->cursorPosition(), view()->cursorPosition()); }
    void setSelection(int, int start, int end) override { view()->setSelection(start, end); }
    int cursorPosition() const override { return view()->cursorPosition(); }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }
    // Pieces of a long line are not joined here: the break between two pieces takes up a position,
    // so leaving it out would shift the offsets after it.
    QString text(int start, int end) const override { return view()->lines().text(start, end, false); }
    int characterCount() const override { return view()->textLength(); }

    QRect characterRect(int offset) const override {
        const QRect rect = view()->positionRect(offset);
        if (!view()->viewport()->rect().intersects(rect)) return QRect();
        const QRect next = view()->positionRect(offset + 1);
        // The width reaches to the next position when that is on the same row: lefts of 40 and 49
        // give 9. At the end of a row it is 1.
        const int width = next.top() == rect.top() ? qMax(1, next.left() - rect.left()) : 1;
        return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), QSize(width, rect.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return view()->positionAt(view()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override {
        view()->verticalScrollBar()->setValue(view()->lines().lineAt(start));
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset + 1;
        return QString();
    }

private:
    ConsoleTextView* view() const { return static_cast<ConsoleTextView*>(widget()); }
};

QAccessibleInterface* consoleAccessibleFactory(const QString&, QObject* object) {
    // Returning null for other objects lets Qt go on to its other factories.
    if (auto* view = dynamic_cast<ConsoleTextView*>(object)) return new ConsoleAccessible(view);
    return nullptr;
}

}  // namespace

void installConsoleAccessibility() {
    // The static initializer runs once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(consoleAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
