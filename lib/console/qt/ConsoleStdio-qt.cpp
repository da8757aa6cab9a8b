// Standard streams on pipes. The C library has no replaceable read and write
// functions on its standard streams, so stdin and stderr become streams that
// call ours (ConsoleSystem-qt.h) and std::cin, std::cerr and std::clog are
// re-pointed at them. Error writes travel in frames on the output pipe, which
// keeps them in order with the output; writes straight to descriptor 2 arrive
// on the error pipe.
#include "ConsoleStdio-qt.h"

#include "ConsoleDecoding-qt.h"
#include "ConsoleInputCount-qt.h"
#include "ConsoleStdioBuffer-qt.h"
#include "ConsoleSystem-qt.h"
#include "ConsoleTextView-qt.h"
#include "HeadlessRun-qt.h"
#include "apphooks.h"

#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

int gPipesToClose[3] = {-1, -1, -1};

namespace {

struct PipeIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

PipeIdentity outputPipe;
PipeIdentity errorPipe;

PipeIdentity identityOf(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return {};
    return {info.st_dev, info.st_ino, true};
}

bool stillOn(int fd, const PipeIdentity& pipe) {
    const PipeIdentity now = identityOf(fd);
    return pipe.known && now.known && now.device == pipe.device && now.inode == pipe.inode;
}

bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Text in frames on the output pipe, each written at once, so that it lands between the output written before and
// after it.
ssize_t writeFrames(const char* mark, const char* buffer, size_t count) {
    char frame[kErrorFrameHeaderSize + kErrorFrameMaxText];
    std::copy(mark, mark + kErrorFrameMarkSize, frame);
    size_t done = 0;
    while (done < count) {
        const size_t length = std::min(count - done, static_cast<size_t>(kErrorFrameMaxText));
        frame[kErrorFrameMarkSize] = static_cast<char>(length & 0xff);
        frame[kErrorFrameMarkSize + 1] = static_cast<char>(length >> 8);
        std::copy(buffer + done, buffer + done + length, frame + kErrorFrameHeaderSize);
        if (!writeAll(STDOUT_FILENO, frame, kErrorFrameHeaderSize + length)) {
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += length;
    }
    return static_cast<ssize_t>(done);
}

ssize_t orig_read_fn(void*, char* buffer, size_t count) {
    ssize_t n;
    do {
        n = read(STDIN_FILENO, buffer, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t orig_errwrite_fn(void*, const char* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(STDERR_FILENO, buffer + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// A pipe made while one of the standard descriptors is closed would take its
// number and then be overwritten by dup2, so fill any gap first.
void openMissingStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
    }
}

void installIntercepts() {
    FILE* in = openReadingStream(patched_read);
    FILE* err = openWritingStream(patched_errwrite);
    if (in == nullptr || err == nullptr) return;
    std::setvbuf(err, nullptr, _IONBF, 0);
    stdin = in;
    stderr = err;
    // Never destroyed: the standard streams flush through them at exit.
    static auto* inBuffer = new StdioSyncBuffer(in);
    static auto* errBuffer = new StdioSyncBuffer(err);
    std::cin.rdbuf(inBuffer);
    std::cerr.rdbuf(errBuffer);
    std::clog.rdbuf(errBuffer);
}

}  // namespace

ssize_t patched_read(void* cookie, char* buffer, size_t count) {
    const ssize_t typed = headlessRead(buffer, count);
    if (typed >= 0) return typed;
    // Input typed before the program asked for it is kept: every byte reaches the program in order.
    if (ConsoleTextView* view = gConsoleView) {
        QMetaObject::invokeMethod(
            view, [view] { view->makeKeyAndOrderFront(); }, Qt::QueuedConnection);
    }
    apphooks::repaintWindow();
    // A prompt written without a newline must be visible while the read waits.
    std::fflush(stdout);
    const ssize_t n = orig_read_fn(cookie, buffer, count);
    if (n > 0) inputTaken += n;
    return n;
}

bool writeTypedInput(const char* bytes, size_t count) {
    if (!stillOn(STDOUT_FILENO, outputPipe)) return false;
    writeFrames(kInputFrameMark, bytes, count);
    return true;
}

void rememberConsolePipes() {
    outputPipe = identityOf(STDOUT_FILENO);
    errorPipe = identityOf(STDERR_FILENO);
}

ssize_t patched_errwrite(void* cookie, const char* buffer, size_t count) {
    // Output the program wrote before the error goes first.
    std::cout.flush();
    std::fflush(stdout);
    if (stillOn(STDOUT_FILENO, outputPipe) && stillOn(STDERR_FILENO, errorPipe)) {
        return writeFrames(kErrorFrameMark, buffer, count);
    }
    return orig_errwrite_fn(cookie, buffer, count);
}

void no_op(int) {}

void ConnectConsoleToStdio(ConsoleTextView* view) {
    openMissingStandardDescriptors();
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    if (pipe(outPipe) == 0) dup2(outPipe[1], STDOUT_FILENO);
    // As on a terminal: every complete line reaches the window at once.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (pipe(errPipe) == 0) dup2(errPipe[1], STDERR_FILENO);
    if (pipe(inPipe) == 0) dup2(inPipe[0], STDIN_FILENO);
    gPipesToClose[0] = inPipe[1];
    gPipesToClose[1] = outPipe[0];
    gPipesToClose[2] = errPipe[0];
    rememberConsolePipes();
    installIntercepts();
    view->setInputOutputError(inPipe[1], outPipe[0], errPipe[0]);
}
