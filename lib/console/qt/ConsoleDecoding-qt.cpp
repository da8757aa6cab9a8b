#include "ConsoleDecoding-qt.h"

#include <algorithm>

namespace {

constexpr char16_t kReplacement = 0xfffd;

// Length of the sequence a lead byte starts, or 0 if it starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Whether b may follow lead as its first continuation byte (rules out overlong forms, surrogates and values above
// U+10FFFF).
bool validSecond(unsigned char lead, unsigned char b) {
    switch (lead) {
    case 0xe0: return b >= 0xa0 && b <= 0xbf;
    case 0xed: return b >= 0x80 && b <= 0x9f;
    case 0xf0: return b >= 0x90 && b <= 0xbf;
    case 0xf4: return b >= 0x80 && b <= 0x8f;
    default: return b >= 0x80 && b <= 0xbf;
    }
}

// How many bytes of s[0, count) form a valid prefix of the sequence s starts (its length if complete).
int validPrefix(const unsigned char* s, int count, int length) {
    int valid = 1;
    while (valid < length && valid < count) {
        const unsigned char b = s[valid];
        if (valid == 1 ? !validSecond(s[0], b) : (b < 0x80 || b > 0xbf)) break;
        valid++;
    }
    return valid;
}

void appendCodePoint(QString& text, char32_t c) {
    if (c < 0x10000) {
        text.append(QChar(static_cast<char16_t>(c)));
    } else {
        text.append(QChar::highSurrogate(c));
        text.append(QChar::lowSurrogate(c));
    }
}

char32_t codePoint(const unsigned char* s, int length) {
    static const unsigned char leadMask[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t c = s[0] & leadMask[length];
    for (int i = 1; i < length; i++) c = (c << 6) | (s[i] & 0x3f);
    return c;
}

}  // namespace

QString Utf8Decoder::decode(const char* bytes, int count) {
    const char* data = bytes;
    if (!_held.isEmpty()) {
        _held.append(bytes, count);
        data = _held.constData();
        count = _held.size();
    }
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    QString text;
    text.reserve(count);
    int i = 0;
    while (i < count) {
        if (s[i] < 0x80) {
            int run = i;
            while (run < count && s[run] < 0x80) run++;
            text.append(QLatin1String(data + i, run - i));
            i = run;
            continue;
        }
        const int length = sequenceLength(s[i]);
        const int valid = length == 0 ? 0 : validPrefix(s + i, count - i, length);
        if (length > 0 && valid == length) {
            appendCodePoint(text, codePoint(s + i, length));
            i += length;
        } else if (valid > 0 && i + valid == count) {
            break;  // the rest of this character comes with the next slice
        } else {
            text.append(QChar(kReplacement));
            i++;
        }
    }
    QByteArray rest(data + i, count - i);
    _held = rest;
    return text;
}

QString Utf8Decoder::finish() {
    QString text(_held.size(), QChar(kReplacement));
    _held.clear();
    return text;
}

void OutputPipeSplitter::split(const char* bytes, int count, const Sink& sink) {
    int runStart = 0;
    auto flushRun = [&](int end) {
        if (end > runStart) sink(bytes + runStart, end - runStart, ConsoleStyle::Output);
    };
    int i = 0;
    while (i < count) {
        if (_textLeft > 0) {
            const int take = std::min(_textLeft, count - i);
            sink(bytes + i, take, _frameStyle);
            _textLeft -= take;
            i += take;
            runStart = i;
            continue;
        }
        if (_markSeen == kErrorFrameMarkSize) {
            _length[_headerSeen++] = static_cast<unsigned char>(bytes[i++]);
            runStart = i;
            if (_headerSeen == 2) {
                _textLeft = _length[0] | (_length[1] << 8);
                _markSeen = 0;
                _headerSeen = 0;
            }
            continue;
        }
        // The two marks differ only in their last byte.
        const bool last = _markSeen == kErrorFrameMarkSize - 1;
        if (bytes[i] == kErrorFrameMark[_markSeen] || (last && bytes[i] == kInputFrameMark[_markSeen])) {
            if (_markSeen == 0) flushRun(i);
            if (last) _frameStyle = bytes[i] == kInputFrameMark[_markSeen] ? ConsoleStyle::Input : ConsoleStyle::Error;
            _markSeen++;
            i++;
            runStart = i;
            continue;
        }
        if (_markSeen > 0) {
            // Not a mark after all: what looked like its start is output. The mark's first byte occurs in it
            // only once, so the current byte can only start a new mark.
            sink(kErrorFrameMark, _markSeen, ConsoleStyle::Output);
            _markSeen = 0;
            runStart = i;
            continue;
        }
        i++;
    }
    flushRun(count);
}

void OutputPipeSplitter::finish(const Sink& sink) {
    if (_markSeen > 0 && _markSeen < kErrorFrameMarkSize) sink(kErrorFrameMark, _markSeen, ConsoleStyle::Output);
    _markSeen = 0;
    _headerSeen = 0;
    _textLeft = 0;
}
