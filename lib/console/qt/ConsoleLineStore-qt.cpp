// The console's kept text, compact: 1,000,000 short lines take their bytes and 16 bytes each.
#include "ConsoleLineStore-qt.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t kChunk = 1 << 20;
// A piece then takes at most 3 * 4096 bytes, well within a chunk.
constexpr int kLongestPiece = 4096;
// Never a byte of UTF-8.
constexpr unsigned char kFiller = 0xff;

// Bytes of the first `units` UTF-16 units of valid UTF-8.
int byteOffset(const char* bytes, int count, int units) {
    // Steps over whole characters by their lead byte; a four-byte character counts as two units.
    // In "é€a", 2 units span 2 + 3 = 5 bytes.
    int i = 0;
    for (int u = 0; i < count && u < units; u++) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (n == 4) u++;
        i += n;
    }
    return std::min(i, count);
}

}  // namespace

char* ConsoleLineStore::at(std::int64_t byte) const {
    // _firstChunk is the number of the oldest chunk still held: if it is 2, a byte in chunk 3 is
    // found at index 1.
    return _chunks[static_cast<size_t>(byte / kChunk - _firstChunk)].get() + byte % kChunk;
}

const char* ConsoleLineStore::lineBytes(int line) const {
    if (line == 0 && _trimmed) return _note.data();
    // An empty line may start where no chunk has been allocated yet, so its address is not looked
    // up.
    return lineByteLength(line) == 0 ? "" : at(_lines[line].byte);
}

int ConsoleLineStore::lineByteLength(int line) const {
    if (line == 0 && _trimmed) return static_cast<int>(_note.size());
    const std::int64_t start = _lines[line].byte;
    const std::int64_t end = line + 1 < lineCount() ? _lines[line + 1].byte : _endByte;
    int length = static_cast<int>(end - start);
    // Filler can only end at a chunk boundary. If a line starts 6 bytes before the boundary and
    // holds 3 bytes, the raw length 6 shrinks to 3; an empty line shrinks to 0.
    if (length > 0 && end % kChunk == 0) {
        // The line before one that moved to the next chunk is followed by filler up to the chunk's end.
        const char* bytes = at(start);
        while (length > 0 && static_cast<unsigned char>(bytes[length - 1]) == kFiller) length--;
    }
    return length;
}

int ConsoleLineStore::lineLength(int line) const {
    // The next line's start lies one past this line's break, hence the - 1; the last line has no
    // break.
    const std::int64_t end = line + 1 < lineCount() ? _lines[line + 1].pos - 1 : _endPos;
    return static_cast<int>(end - _lines[line].pos);
}

int ConsoleLineStore::lineAt(int position) const {
    const std::int64_t abs = _lines.front().pos + position;
    auto it = std::upper_bound(_lines.begin(), _lines.end(), abs,
                               [](std::int64_t p, const Line& line) { return p < line.pos; });
    return static_cast<int>(std::max<std::ptrdiff_t>(0, it - _lines.begin() - 1));
}

QString ConsoleLineStore::lineText(int line) const { return QString::fromUtf8(lineBytes(line), lineByteLength(line)); }

std::vector<std::pair<int, ConsoleStyle>> ConsoleLineStore::lineRuns(int line) const {
    const std::int64_t start = _lines[line].pos;
    const std::int64_t end = start + lineLength(line);
    auto it =
        std::upper_bound(_runs.begin(), _runs.end(), start, [](std::int64_t p, const Run& run) { return p < run.pos; });
    if (it != _runs.begin()) --it;
    std::vector<std::pair<int, ConsoleStyle>> runs;
    // The first run may begin before the line, so its offset is raised to 0. Testing runs.empty()
    // gives an empty line one style too.
    for (; it != _runs.end() && (it->pos < end || runs.empty()); ++it) {
        runs.emplace_back(static_cast<int>(std::max<std::int64_t>(0, it->pos - start)), it->style);
    }
    return runs;
}

ConsoleStyle ConsoleLineStore::styleAt(int position) const {
    const std::int64_t abs = _lines.front().pos + position;
    auto it =
        std::upper_bound(_runs.begin(), _runs.end(), abs, [](std::int64_t p, const Run& run) { return p < run.pos; });
    return it == _runs.begin() ? _runs.front().style : std::prev(it)->style;
}

void ConsoleLineStore::setStyleFromEnd(ConsoleStyle style) {
    if (_runs.back().style == style) return;
    // A run that starts at the end covers no text yet, so it is restyled in place, and dropped if
    // it now matches the run before it.
    if (_runs.back().pos == _endPos) {
        _runs.back().style = style;
        if (_runs.size() > 1 && _runs[_runs.size() - 2].style == style) _runs.pop_back();
        return;
    }
    _runs.push_back(Run{_endPos, style});
}

void ConsoleLineStore::appendBytes(const char* bytes, int count, int units) {
    if (count == 0) return;
    // A line that would cross into the next chunk moves to its start.
    const std::int64_t start = _endByte % kChunk + count > kChunk ? (_endByte / kChunk + 1) * kChunk : _endByte;
    // With no chunk held, numbering resumes at the chunk being written, so none are allocated for
    // text already freed.
    if (_chunks.empty()) _firstChunk = start / kChunk;
    while (start / kChunk >= _firstChunk + static_cast<std::int64_t>(_chunks.size())) {
        _chunks.emplace_back(new char[kChunk]);
    }
    if (start != _endByte) {
        Line& last = _lines.back();
        const std::int64_t held = _endByte - last.byte;
        // The held part of the line must be copied before the filler overwrites it, and last.byte
        // changes only after both. With 10 bytes held, 6 bytes left in the chunk and 20 arriving,
        // the 10 move to the next chunk and the line ends 30 bytes into it.
        if (held > 0) std::memcpy(at(start), at(last.byte), static_cast<size_t>(held));
        std::memset(at(last.byte), kFiller, static_cast<size_t>((last.byte / kChunk + 1) * kChunk - last.byte));
        last.byte = start;
        _endByte = start + held;
    }
    std::memcpy(at(_endByte), bytes, static_cast<size_t>(count));
    _endByte += count;
    _endPos += units;
}

void ConsoleLineStore::newLine(bool continued) {
    // A break takes one position but no byte, even between two pieces of one long line.
    _endPos++;
    _lines.push_back(Line{_endByte, continued ? -1 : 0, _endPos});
}

void ConsoleLineStore::append(const QString& text, ConsoleStyle style, int pieceLength) {
    if (text.isEmpty()) return;
    setStyleFromEnd(style);
    // A piece needs room for at least 2 units: with 1, a four-byte character would never fit and
    // the loop would open new pieces forever.
    const int piece = std::clamp(pieceLength, 2, kLongestPiece);
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    // Appending resumes in the last line, so a piece can be filled over several calls.
    int lineLength = this->lineLength(lineCount() - 1);
    while (p < end) {
        const auto* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* const segmentEnd = newline ? newline : end;
        while (p < segmentEnd) {
            const int room = piece - lineLength;
            const char* q = p;
            int units = 0;
            while (q < segmentEnd && units < room) {
                const auto c = static_cast<unsigned char>(*q);
                if (c < 0x80) {
                    q++;
                    units++;
                    continue;
                }
                const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                // A character outside the basic plane takes two units, never split between pieces.
                if (n == 4 && units + 2 > room) break;
                q += n;
                units += n == 4 ? 2 : 1;
            }
            // Nothing fitted, so a continuation piece is opened. This waits until more text is at
            // hand, so a line that exactly fills a piece gets no empty one after it. With a piece
            // length of 4, "abcdefg" becomes "abcd" and "efg".
            if (q == p) {
                newLine(true);
                lineLength = 0;
                continue;
            }
            appendBytes(p, static_cast<int>(q - p), units);
            lineLength += units;
            p = q;
        }
        if (newline) {
            newLine(false);
            lineLength = 0;
            p = newline + 1;
        }
    }
}

void ConsoleLineStore::truncate(int position) {
    if (_trimmed) position = std::max(position, lineStart(std::min(1, lineCount() - 1)));
    if (position >= length()) return;
    const int line = lineAt(position);
    const int offset = position - lineStart(line);
    const int bytes = byteOffset(lineBytes(line), lineByteLength(line), offset);
    const std::int64_t abs = _lines[line].pos + offset;
    if (!(line == 0 && _trimmed)) _endByte = _lines[line].byte + bytes;
    _lines.erase(_lines.begin() + line + 1, _lines.end());
    _endPos = abs;
    while (_runs.size() > 1 && _runs.back().pos >= abs) _runs.pop_back();
    while (!_chunks.empty() && (_firstChunk + static_cast<std::int64_t>(_chunks.size()) - 1) * kChunk > _endByte) {
        _chunks.pop_back();
    }
}

void ConsoleLineStore::freeChunksBefore(std::int64_t byte) {
    // Only chunks that end at or before the byte are freed; raising _firstChunk keeps the
    // remaining byte offsets valid.
    while (!_chunks.empty() && (_firstChunk + 1) * kChunk <= byte) {
        _chunks.pop_front();
        _firstChunk++;
    }
}

void ConsoleLineStore::trimFront(int firstKept, const QString& note) {
    if (firstKept <= (_trimmed ? 1 : 0) || firstKept >= lineCount()) return;
    const Line keep = _lines[firstKept];
    _lines.erase(_lines.begin(), _lines.begin() + firstKept);
    // The first kept line may have continued a dropped piece; now it starts a line of its own.
    _lines.front().continued = 0;
    _note = note.toStdString();
    // The note is placed so that its break ends just before the kept text: with that at 500 and a
    // note of 24 units, the note starts at 475. Kept lines and runs need no renumbering.
    _lines.push_front(Line{keep.byte, 0, keep.pos - note.size() - 1});
    while (_runs.size() > 1 && _runs[1].pos <= keep.pos) _runs.pop_front();
    // The run that styles the first kept line may have begun in dropped text, so its start is
    // moved up.
    _runs.front().pos = keep.pos;
    _runs.push_front(Run{_lines.front().pos, ConsoleStyle::Trimmed});
    _trimmed = true;
    freeChunksBefore(keep.byte);
}

void ConsoleLineStore::clear() {
    _chunks.clear();
    _firstChunk = 0;
    _endByte = 0;
    // One empty line and one run are put back because other methods read the first or last of each
    // without checking for none.
    _lines.assign(1, Line{0, 0, 0});
    _runs.assign(1, Run{0, ConsoleStyle::Output});
    _endPos = 0;
    _trimmed = false;
    _note.clear();
}

QString ConsoleLineStore::text(int from, int to, bool joinPieces) const {
    QString result;
    from = std::max(0, from);
    to = std::min(to, length());
    for (int line = lineAt(from); line < lineCount() && lineStart(line) < to; line++) {
        const int start = lineStart(line);
        const int separator = start + lineLength(line);
        const int a = std::max(from, start) - start;
        const int b = std::min(to, separator) - start;
        if (b > a) {
            if (a == 0 && b == lineLength(line)) {
                result += lineText(line);
            } else {
                result += lineText(line).mid(a, b - a);
            }
        }
        // A break is copied only if it lies inside the range: from "ab" and "c", 1 to 4 gives "b",
        // a newline and "c", while 1 to 2 gives just "b". Joining leaves out the breaks between
        // pieces.
        if (separator < to && separator >= from && line + 1 < lineCount() && !(joinPieces && continues(line + 1))) {
            result += QLatin1Char('\n');
        }
    }
    return result;
}
