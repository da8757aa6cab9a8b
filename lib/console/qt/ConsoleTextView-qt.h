#ifndef TARVO_CONSOLE_QT_CONSOLETEXTVIEW_QT_H
#define TARVO_CONSOLE_QT_CONSOLETEXTVIEW_QT_H

#include "ConsoleDecoding-qt.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTimer>

#include <functional>
#include <utility>

class QMimeData;
class QSocketNotifier;
class QTextCursor;

/// The console's text area: output and error appended in their colours, typed input sent line by line.
class ConsoleTextView : public QPlainTextEdit {
public:
    explicit ConsoleTextView(QWidget* parent = nullptr);

    /// Size of the text area for the given console properties (the point size does not take part).
    static QSize getContentSize(int pointSize, int width, int height);
    /// Builds the hidden console window and answers its text view.
    static ConsoleTextView* createConsoleInWindow();

    /// Changes the font of all text and rebuilds the three styles.
    void applyFont(const QFont& font);
    /// Applies a point size and a text-area size, keeping the window's top-left corner.
    void setConsoleProps(int pointSize, int width, int height);
    /// Takes over the UI-side pipe ends: input write end, output and error read ends.
    void setInputOutputError(int in, int out, int err);
    /// Appends text in a style at the very end, scrolls to it and commits everything; then drops the oldest lines
    /// beyond the output limit.
    void appendString(const QString& text, const QTextCharFormat& style);
    /// Keeps at most maxLines lines and maxCharacters characters, dropping the oldest lines beyond them.
    void setOutputLimit(int maxLines, int maxCharacters);
    /// The text from one position to another as shown: a line laid out in pieces reads as one line.
    QString shownText(int from, int to) const;
    /// Redirects a user edit aimed at committed text to the end; answers the edit's (start, length).
    std::pair<int, int> rangeForUserTextChange();
    /// Makes the whole current text committed.
    void commit();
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

    /// Called when RETURN ends a finished run; defaults to ending the application.
    std::function<void()> onTerminate;

    int committedLength() const { return _commitedLen; }
    bool isFinished() const { return _studentProgramCompleted; }
    int textLength() const;
    const QTextCharFormat& inputStyle() const { return _inAttr; }
    const QTextCharFormat& outputStyle() const { return _outAttr; }
    const QTextCharFormat& errorStyle() const { return _errAttr; }
    const QTextCharFormat& trimmedStyle() const { return _trimmedAttr; }
    bool isInputClosed() const { return _inputClosed; }
    /// Reads and shows what the output and error pipes hold now, not what writers still at work add meanwhile.
    void drainPipes();
    /// Reads no more output or error; answers whether some was left unread.
    bool stopReadingOutput();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void prepareUserEdit();
    void deleteWordBackward();
    void sendPendingInput();
    void writeInput(const QByteArray& bytes);
    void flushInputQueue();
    void readPipe(int fd);
    void takeBytes(int fd, const char* bytes, int count);
    void queueOutput(const QString& text, const QTextCharFormat* style);
    void flushOutput();
    void finishDecoding();
    int linePieceLength() const;
    void insertInPieces(QTextCursor& end, const QString& text, const QTextCharFormat& style);
    void trimToLimit();

    QTextCharFormat _inAttr;
    QTextCharFormat _outAttr;
    QTextCharFormat _errAttr;
    QTextCharFormat _trimmedAttr;
    int _in = -1;
    int _out = -1;
    int _err = -1;
    int _commitedLen = 0;
    bool _studentProgramCompleted = false;
    bool _inputClosing = false;
    bool _inputClosed = false;
    int _maxLines = 0;
    int _maxCharacters = 0;
    bool _trimmed = false;
    long long _trimmedSinceReclaim = 0;

    QSocketNotifier* _outNotifier = nullptr;
    QSocketNotifier* _errNotifier = nullptr;
    QSocketNotifier* _inNotifier = nullptr;
    QByteArray _inQueue;
    QString _outQueue;
    OutputPipeSplitter _splitter;
    Utf8Decoder _outDecoder;
    Utf8Decoder _framedErrorDecoder;
    Utf8Decoder _errDecoder;
    const QTextCharFormat* _outQueueStyle = nullptr;
    QTimer _flushTimer;
};

/// The one console view, set before the program thread starts.
extern ConsoleTextView* gConsoleView;

#endif
