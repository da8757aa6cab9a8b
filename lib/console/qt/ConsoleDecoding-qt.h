#ifndef TARVO_CONSOLE_QT_CONSOLEDECODING_QT_H
#define TARVO_CONSOLE_QT_CONSOLEDECODING_QT_H

#include "ConsoleLineStore-qt.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// Decodes a byte stream as UTF-8 in any slices: a character split between slices is joined, each invalid byte
/// becomes U+FFFD.
class Utf8Decoder {
public:
    /// Decodes the next slice; the bytes of a character it ends in the middle of wait for the next slice.
    QString decode(const char* bytes, int count);
    /// Ends the stream: bytes still waiting each become U+FFFD.
    QString finish();

private:
    QByteArray _held;
};

/// Marks an error write carried on the output pipe, so that it keeps its place among the output.
/// Followed by the text's length (two bytes, low byte first) and the text.
inline constexpr char kErrorFrameMark[] = {'\x1b', '\xff', '\x00', '\xfe'};
/// Marks the echo of a line typed by a headless run, framed like error text.
inline constexpr char kInputFrameMark[] = {'\x1b', '\xff', '\x00', '\xfd'};
inline constexpr int kErrorFrameMarkSize = 4;
inline constexpr int kErrorFrameHeaderSize = kErrorFrameMarkSize + 2;
/// Largest text in one frame; a whole frame then fits in one atomic pipe write.
inline constexpr int kErrorFrameMaxText = 4096 - kErrorFrameHeaderSize;

/// Splits the output pipe's bytes into output, framed error text and framed input, in slices of any size.
class OutputPipeSplitter {
public:
    /// Called with each run of bytes and its style.
    using Sink = std::function<void(const char* bytes, int count, ConsoleStyle style)>;

    /// Splits the next slice; a mark or header it ends in the middle of waits for the next slice.
    void split(const char* bytes, int count, const Sink& sink);
    /// Ends the stream: a partly seen mark is output after all.
    void finish(const Sink& sink);

private:
    int _markSeen = 0;
    int _headerSeen = 0;
    int _textLeft = 0;
    ConsoleStyle _frameStyle = ConsoleStyle::Error;
    unsigned char _length[2] = {0, 0};
};

#endif
