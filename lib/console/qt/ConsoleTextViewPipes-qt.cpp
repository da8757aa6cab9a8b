// The view's side of the three pipes: batched reads of output and error,
// decoded as UTF-8, and non-blocking writes of committed input.
#include "ConsoleTextView-qt.h"

#include "ConsoleInputCount-qt.h"
#include "ConsoleSystem-qt.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A flood is shown in slices small enough to keep typing responsive.
constexpr int kReadChunk = 1 << 16;
constexpr int kReadBudget = 1 << 17;
constexpr int kFlushThreshold = 1 << 17;
constexpr int kPipeCapacity = 1 << 20;

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

int bytesWaiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

}  // namespace

void ConsoleTextView::setInputOutputError(int in, int out, int err) {
    _in = in;
    _out = out;
    _err = err;
    for (int fd : {in, out, err}) {
        setNonBlocking(fd);
        // Programs the student starts must not hold the pipes open: end of input needs the last writer gone.
        fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    for (int fd : {out, err}) enlargePipe(fd, kPipeCapacity);
    _errNotifier = new QSocketNotifier(err, QSocketNotifier::Read, this);
    connect(_errNotifier, &QSocketNotifier::activated, this, [this] { readPipe(_err); });
    _outNotifier = new QSocketNotifier(out, QSocketNotifier::Read, this);
    connect(_outNotifier, &QSocketNotifier::activated, this, [this] { readPipe(_out); });
    _inNotifier = new QSocketNotifier(in, QSocketNotifier::Write, this);
    _inNotifier->setEnabled(false);
    connect(_inNotifier, &QSocketNotifier::activated, this, [this] { flushInputQueue(); });
}

void ConsoleTextView::readPipe(int fd) {
    char buffer[kReadChunk];
    for (int taken = 0; taken < kReadBudget;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            takeBytes(fd, buffer, static_cast<int>(n));
            taken += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            // Every writer is gone: stop watching rather than spin.
            if (fd == _out && _outNotifier) _outNotifier->setEnabled(false);
            if (fd == _err && _errNotifier) _errNotifier->setEnabled(false);
        }
        return;
    }
}

void ConsoleTextView::takeBytes(int fd, const char* bytes, int count) {
    if (fd == _err) {
        queueOutput(_errDecoder.decode(bytes, count), ConsoleStyle::Error);
        return;
    }
    _splitter.split(bytes, count, [this](const char* run, int length, ConsoleStyle style) {
        Utf8Decoder& decoder = style == ConsoleStyle::Error   ? _framedErrorDecoder
                               : style == ConsoleStyle::Input ? _framedInputDecoder
                                                              : _outDecoder;
        if (style == ConsoleStyle::Output) {
            const size_t room = kStandardOutputKept - _standardOutput.size();
            _standardOutput.append(run, std::min(room, static_cast<size_t>(length)));
        }
        queueOutput(decoder.decode(run, length), style);
    });
}

void ConsoleTextView::queueOutput(const QString& text, ConsoleStyle style) {
    if (text.isEmpty()) return;
    if (_outQueueStyle != style && !_outQueue.isEmpty()) flushOutput();
    _outQueueStyle = style;
    _outQueue.append(text);
    if (_outQueue.size() >= kFlushThreshold) {
        flushOutput();
    } else if (!_flushTimer.isActive()) {
        _flushTimer.start();
    }
}

void ConsoleTextView::flushOutput() {
    _flushTimer.stop();
    if (_outQueue.isEmpty()) return;
    const QString text = _outQueue;
    _outQueue.clear();
    appendString(text, _outQueueStyle);
}

void ConsoleTextView::drainPipes() {
    for (int fd : {_out, _err}) {
        if (fd < 0) continue;
        // A thread that floods output would otherwise keep this loop going for good.
        for (int left = bytesWaiting(fd); left > 0;) {
            char buffer[kReadChunk];
            const ssize_t n = read(fd, buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(left)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            takeBytes(fd, buffer, static_cast<int>(n));
            left -= static_cast<int>(n);
        }
    }
    flushOutput();
}

bool ConsoleTextView::stopReadingOutput() {
    for (QSocketNotifier* notifier : {_outNotifier, _errNotifier}) {
        if (notifier) notifier->setEnabled(false);
    }
    const bool left = (_out >= 0 && bytesWaiting(_out) > 0) || (_err >= 0 && bytesWaiting(_err) > 0);
    // The descriptors stay open (termination closes them); only this view stops reading them.
    _out = -1;
    _err = -1;
    return left;
}

void ConsoleTextView::finishDecoding() {
    _splitter.finish([this](const char* run, int length, ConsoleStyle) {
        queueOutput(_outDecoder.decode(run, length), ConsoleStyle::Output);
    });
    queueOutput(_outDecoder.finish(), ConsoleStyle::Output);
    queueOutput(_framedErrorDecoder.finish(), ConsoleStyle::Error);
    queueOutput(_framedInputDecoder.finish(), ConsoleStyle::Input);
    queueOutput(_errDecoder.finish(), ConsoleStyle::Error);
    flushOutput();
}

void ConsoleTextView::writeInput(const QByteArray& bytes) {
    if (_inputClosing) return;
    _inQueue.append(bytes);
    inputQueued += bytes.size();
    flushInputQueue();
}

void ConsoleTextView::closeInput() {
    _inputClosing = true;
    flushInputQueue();
}

void ConsoleTextView::flushInputQueue() {
    while (!_inQueue.isEmpty() && _in >= 0) {
        ssize_t n = write(_in, _inQueue.constData(), static_cast<size_t>(_inQueue.size()));
        if (n > 0) {
            _inQueue.remove(0, static_cast<int>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            _inNotifier->setEnabled(true);
            return;
        } else {
            _inQueue.clear();
        }
    }
    if (_inNotifier) _inNotifier->setEnabled(false);
    if (_inputClosing && !_inputClosed && _in >= 0) {
        // The pipe's write end goes, so the program reads end of input. The descriptor number stays taken
        // (by /dev/null) until termination closes it, so it cannot be closed twice.
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup3(null, _in, O_CLOEXEC);
            ::close(null);
        }
        _inputClosed = true;
    }
}
