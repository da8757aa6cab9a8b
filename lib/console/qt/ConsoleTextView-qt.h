#ifndef TARVO_CONSOLE_QT_CONSOLETEXTVIEW_QT_H
#define TARVO_CONSOLE_QT_CONSOLETEXTVIEW_QT_H

#include "ConsoleDecoding-qt.h"
#include "ConsoleLineStore-qt.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <string>
#include <QColor>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QMimeData;
class QSocketNotifier;
class QTextLayout;

/// The console's text area: output and error appended in their colours, typed input sent line by line.
/// The text lives in a line store; only the lines on screen are laid out and painted.
class ConsoleTextView : public QAbstractScrollArea {
public:
    explicit ConsoleTextView(QWidget* parent = nullptr);
    ~ConsoleTextView() override;

    /// Size of the text area for the given console properties (the point size does not take part).
    static QSize getContentSize(int pointSize, int width, int height);
    /// Builds the hidden console window and answers its text view.
    static ConsoleTextView* createConsoleInWindow();
    /// The colour text of a style is shown in.
    static QColor colourOf(ConsoleStyle style);

    /// Changes the font of all text.
    void applyFont(const QFont& font);
    /// Applies a point size and a text-area size, keeping the window's top-left corner.
    void setConsoleProps(int pointSize, int width, int height);
    /// Takes over the UI-side pipe ends: input write end, output and error read ends.
    void setInputOutputError(int in, int out, int err);
    /// Appends text in a style at the very end, scrolls to it and commits everything; then drops the oldest lines
    /// beyond the output limit.
    void appendString(const QString& text, ConsoleStyle style);
    /// Keeps at most maxLines lines and maxCharacters characters, dropping the oldest lines beyond them.
    void setOutputLimit(int maxLines, int maxCharacters);
    /// The text from one position to another as shown: a line laid out in pieces reads as one line.
    QString shownText(int from, int to) const;
    /// The text with every kept line, a piece of a long line included, on a line of its own.
    QString toPlainText() const;
    /// Redirects a user edit aimed at committed text to the end; answers the edit's (start, length).
    std::pair<int, int> rangeForUserTextChange();
    /// Makes the whole current text committed.
    void commit();
    /// Removes all text.
    void clear();
    /// Ends the program's input once queued input is written: its reads return end of input.
    void closeInput();
    /// Marks the run finished: the next RETURN ends the application.
    void studentProgramCompleted();
    /// Shows the window in front without making it the key window.
    void orderFront();
    /// Shows the window in front and makes it the key window.
    void makeKeyAndOrderFront();

    /// Inserts text as input at the cursor, as Paste does, long lines laid out in pieces.
    void insertTyped(const QString& text);
    /// Cut as the Edit command does: redirected like any user edit.
    void cutCommand();
    /// Deletes the selection as the context menu's Delete does, redirected like any user edit.
    void deleteCommand();
    void copy();
    void paste();
    void selectAll();
    void undo();
    void redo();

    /// Makes the text larger (steps > 0) or smaller and keeps the point size in the console font file.
    void zoom(int steps);
    /// Returns to the fixed-pitch font's own point size and keeps it in the console font file.
    void resetZoom();
    /// Selects the next (or previous) match of the text, without regard to case, from the cursor on, wrapping
    /// around; highlights every match shown. Answers whether there is one.
    bool find(const QString& text, bool backward = false);
    /// Stops highlighting matches.
    void clearFind();
    /// Writes the kept text, the trimmed note included, to the file as UTF-8; answers whether it was written.
    bool saveOutput(const QString& path) const;
    /// Asks for a file and saves the output there.
    void saveOutputAs();
    /// Shows the find bar under the text.
    void showFindBar();
    /// Hides the find bar and its highlights.
    void hideFindBar();

    /// Called when RETURN ends a finished run; defaults to ending the application.
    std::function<void()> onTerminate;

    int committedLength() const { return _commitedLen; }
    bool isFinished() const { return _studentProgramCompleted; }
    int textLength() const { return _lines.length(); }
    const ConsoleLineStore& lines() const { return _lines; }
    ConsoleStyle inputStyle() const { return ConsoleStyle::Input; }
    ConsoleStyle outputStyle() const { return ConsoleStyle::Output; }
    ConsoleStyle errorStyle() const { return ConsoleStyle::Error; }
    ConsoleStyle trimmedStyle() const { return ConsoleStyle::Trimmed; }
    bool isInputClosed() const { return _inputClosed; }
    /// Reads and shows what the output and error pipes hold now, not what writers still at work add meanwhile.
    void drainPipes();
    /// Reads no more output or error; answers whether some was left unread.
    bool stopReadingOutput();
    /// The bytes the program wrote to standard output, up to kStandardOutputKept.
    const std::string& standardOutput() const { return _standardOutput; }
    static constexpr size_t kStandardOutputKept = 16 << 20;

    int cursorPosition() const { return _cursor; }
    int anchorPosition() const { return _anchor; }
    bool hasSelection() const { return _cursor != _anchor; }
    int selectionStart() const { return qMin(_cursor, _anchor); }
    int selectionEnd() const { return qMax(_cursor, _anchor); }
    QString selectedText() const { return shownText(selectionStart(), selectionEnd()); }
    /// Selects from anchor to position; the cursor goes to position.
    void setSelection(int anchor, int position);
    /// Where the cursor is drawn, in viewport coordinates.
    QRect cursorRect() const { return positionRect(_cursor); }
    /// Where a cursor at the position would be drawn, in viewport coordinates; off the viewport if not shown.
    QRect positionRect(int position) const;
    /// Scrolls so that the cursor is on screen.
    void ensureCursorVisible();
    /// The line laid out at the viewport's width, as it is drawn.
    const QTextLayout* lineLayout(int line) const;
    /// The position shown at a point of the viewport.
    int positionAt(const QPoint& point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void insertFromMimeData(const QMimeData* source);
    virtual QMimeData* createMimeDataFromSelection() const;

private:
    struct UndoStep {
        QString pending;
        int cursor;
    };
    struct CachedLayout {
        std::unique_ptr<QTextLayout> layout;
        int length = 0;
        unsigned used = 0;
    };
    struct ShownLine {
        int line;
        int top;
    };

    // Editing of pending input (ConsoleTextEditing-qt.cpp).
    void prepareUserEdit();
    void replaceSelection(const QString& text);
    void replacePending(int from, int to, const QString& text);
    void deleteWordBackward();
    void deleteForward(bool word);
    void deleteBackward();
    void moveCursor(int position, bool keepAnchor);
    QChar characterAt(int position) const;
    int wordBoundary(int position, bool forward) const;
    int rowMove(int position, int rows) const;
    int lineEdge(int position, bool end) const;
    void sendPendingInput();
    void selectionChanged();
    bool handleCommandKey(QKeyEvent* event);
    bool handleMovementKey(QKeyEvent* event);

    // Pipes (ConsoleTextViewPipes-qt.cpp).
    void writeInput(const QByteArray& bytes);
    void flushInputQueue();
    void readPipe(int fd);
    void takeBytes(int fd, const char* bytes, int count);
    void queueOutput(const QString& text, ConsoleStyle style);
    void flushOutput();
    void finishDecoding();

    // Layout and painting (ConsoleTextPainting-qt.cpp).
    int linePieceLength() const;
    int layoutWidth() const;
    QTextLayout* layoutOf(int line) const;
    int lineHeight(int line) const;
    void forgetLayoutsFrom(int line);
    void forgetLayouts();
    void trimLayoutCache();
    void textChanged(int fromLine);
    void updateScrollRange();
    bool bottomAligned() const;
    std::vector<ShownLine> shownLines() const;
    void scrollToEnd();
    void trimToLimit();
    void zoomTo(int pointSize);

    ConsoleLineStore _lines;
    QChar _heldSurrogate;
    int _cursor = 0;
    int _anchor = 0;
    int _commitedLen = 0;
    int _maxLines = 0;
    int _maxCharacters = 0;
    std::vector<UndoStep> _undo;
    std::vector<UndoStep> _redo;
    int _preferredX = -1;
    bool _selecting = false;
    QString _findText;
    QString _preedit;
    QWidget* _findBar = nullptr;

    // By line key, which grows with the line's place in the text.
    mutable std::map<std::int64_t, CachedLayout> _layouts;
    mutable unsigned _paintRound = 0;
    int _layoutWidth = -1;
    QTimer _autoScroll;
    QPoint _lastMouse;

    int _in = -1;
    int _out = -1;
    int _err = -1;
    bool _studentProgramCompleted = false;
    bool _inputClosing = false;
    bool _inputClosed = false;
    QSocketNotifier* _outNotifier = nullptr;
    QSocketNotifier* _errNotifier = nullptr;
    QSocketNotifier* _inNotifier = nullptr;
    QByteArray _inQueue;
    QString _outQueue;
    OutputPipeSplitter _splitter;
    Utf8Decoder _outDecoder;
    std::string _standardOutput;
    Utf8Decoder _framedErrorDecoder;
    Utf8Decoder _framedInputDecoder;
    Utf8Decoder _errDecoder;
    ConsoleStyle _outQueueStyle = ConsoleStyle::Output;
    QTimer _flushTimer;
};

/// Lets screen readers read console views.
void installConsoleAccessibility();

/// The one console view, set before the program thread starts.
extern ConsoleTextView* gConsoleView;

#endif
