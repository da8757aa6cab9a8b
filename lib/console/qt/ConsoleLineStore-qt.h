#ifndef TARVO_CONSOLE_QT_CONSOLELINESTORE_QT_H
#define TARVO_CONSOLE_QT_CONSOLELINESTORE_QT_H

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The styles of the console's text.
enum class ConsoleStyle : std::uint8_t {
    Output,
    Error,
    Input,
    Trimmed
};

/// The console's kept text: UTF-8 bytes in chunks, one record per line and runs of styles.
/// Positions count UTF-16 units from the start of the kept text; every line but the last ends in a separator
/// that takes one position. A line may continue the line before it: a long line is kept in pieces.
class ConsoleLineStore {
public:
    int lineCount() const { return static_cast<int>(_lines.size()); }
    /// Positions in the text, separators included.
    int length() const { return static_cast<int>(_endPos - _lines.front().pos); }
    int lineStart(int line) const { return static_cast<int>(_lines[line].pos - _lines.front().pos); }
    /// Length of a line without its separator.
    int lineLength(int line) const;
    /// Whether the line is a piece that continues the line before it.
    bool continues(int line) const { return _lines[line].continued != 0; }
    /// The line holding a position; a separator belongs to the line it ends.
    int lineAt(int position) const;
    QString lineText(int line) const;
    /// The line's style runs as (start within the line, style), the first at 0.
    std::vector<std::pair<int, ConsoleStyle>> lineRuns(int line) const;
    ConsoleStyle styleAt(int position) const;
    /// An identity of the line that stays while it is kept.
    std::int64_t lineKey(int line) const { return _lines[line].pos; }

    /// Appends text at the end; lines longer than pieceLength go in pieces of at most that length.
    void append(const QString& text, ConsoleStyle style, int pieceLength);
    /// Removes everything from the position to the end.
    void truncate(int position);
    /// Removes the lines before firstKept, keeping a first line in the Trimmed style that says so.
    void trimFront(int firstKept, const QString& note);
    bool isTrimmed() const { return _trimmed; }
    void clear();

    /// The text from one position to another; with pieces joined, a piece's separator is left out.
    QString text(int from, int to, bool joinPieces) const;

private:
    struct Line {
        std::int64_t byte : 63;
        std::int64_t continued : 1;
        std::int64_t pos;
    };
    struct Run {
        std::int64_t pos;
        ConsoleStyle style;
    };

    const char* lineBytes(int line) const;
    int lineByteLength(int line) const;
    char* at(std::int64_t byte) const;
    void appendBytes(const char* bytes, int count, int units);
    void newLine(bool continued);
    void setStyleFromEnd(ConsoleStyle style);
    void freeChunksBefore(std::int64_t byte);

    // Chunk k holds the bytes from k * kChunk on; a line never crosses into the next chunk.
    std::deque<std::unique_ptr<char[]>> _chunks;
    std::int64_t _firstChunk = 0;
    std::int64_t _endByte = 0;
    std::string _note;
    std::deque<Line> _lines{Line{0, 0, 0}};
    std::deque<Run> _runs{Run{0, ConsoleStyle::Output}};
    std::int64_t _endPos = 0;
    bool _trimmed = false;
};

#endif
