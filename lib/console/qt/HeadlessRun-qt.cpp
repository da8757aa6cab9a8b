// Console input typed from a file, the closing RETURN, and the recording of
// the console and the window when a run under tarvo-run ends. Typed lines go
// straight to the program's reads; their echo follows its output on the
// output pipe.
#include "HeadlessRun-qt.h"

#include "ConsoleCrash-qt.h"
#include "ConsoleRecorder-qt.h"
#include "ConsoleStdio-qt.h"
#include "ConsoleSystem-qt.h"
#include "ConsoleTextView-qt.h"
#include "apphooks.h"
#include "headlessrun.h"
#include "runclock.h"
#include "scriptedinput.h"
#include "windowhooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

bool recorded = false;  // UI thread only
int terminationPipe[2] = {-1, -1};
// Set by the handler itself: bytes the program writes into the pipe are no signal.
volatile std::sig_atomic_t terminationAsked = 0;

bool active() { return headless::settings().active; }

QtMessageHandler terminalHandler = nullptr;

// The offscreen platform warns about every window request it cannot carry out.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (terminalHandler) terminalHandler(type, context, message);
}

void pressReturn(ConsoleTextView* view) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(view, &press);
}

// The line being answered, with its newline; the program thread's refills only.
std::mutex typingLock;
std::string typing;
size_t typingDone = 0;
std::once_flag broughtForward;

// Shows a typed line after the output written before it.
void echoTypedLine(const std::string& line) {
    if (writeTypedInput(line.data(), line.size())) return;
    // Standard output is elsewhere: the view shows what its pipes hold, then the line.
    ConsoleTextView* view = gConsoleView;
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    QMetaObject::invokeMethod(
        view,
        [view, text] {
            view->drainPipes();
            view->appendString(text, view->inputStyle());
        },
        Qt::QueuedConnection);
}

// Ends the process by the signal itself, so that tarvo-run sees it from the
// kernel; no core file.
[[noreturn]] void endBySignal(int signal) {
    forbidDumping();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

void onTerminationSignal(int) {
    terminationAsked = 1;
    const char byte = 1;
    if (write(terminationPipe[1], &byte, 1) < 0) return;
}

// tarvo-run ends a run that overstays with SIGTERM: record, then end.
void watchForTermination() {
    if (pipe2(terminationPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[256];
        while (read(terminationPipe[0], bytes, sizeof bytes) > 0) {}
        if (!terminationAsked) return;
        // Output written from now on is past the limit: the pipes then end, so the recording can.
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0) {
            // No flush: the program thread may hold the stream while it waits on the full pipe.
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        recordHeadlessRun();
        endBySignal(SIGTERM);
    });
    std::signal(SIGTERM, onTerminationSignal);
}

}  // namespace

void startHeadlessRun(ConsoleTextView* view) {
    if (!active() || view == nullptr) return;
    headless::loadInputLines();
    // Nobody looks at the console window: painting it would only slow typing.
    view->window()->setUpdatesEnabled(false);
    view->window()->setAttribute(Qt::WA_DontShowOnScreen);
    watchForTermination();
    terminalHandler = qInstallMessageHandler(quietMessages);
}

ssize_t headlessRead(char* buffer, size_t count) {
    if (!active()) return -1;
    std::lock_guard<std::mutex> lock(typingLock);
    if (typingDone == typing.size()) {
        ConsoleTextView* view = gConsoleView;
        // Nobody sees the window: bringing it forward once is enough.
        std::call_once(broughtForward, [view] {
            QMetaObject::invokeMethod(
                view, [view] { view->makeKeyAndOrderFront(); }, Qt::QueuedConnection);
        });
        apphooks::repaintWindow();
        // The prompt goes before the line.
        std::fflush(stdout);
        std::string next;
        if (!headless::nextInputLine(next)) return 0;
        typing = std::move(next) + '\n';
        typingDone = 0;
        echoTypedLine(typing);
    }
    const size_t n = std::min(count, typing.size() - typingDone);
    std::memcpy(buffer, typing.data() + typingDone, n);
    typingDone += n;
    return static_cast<ssize_t>(n);
}

void headlessProgramFinished() {
    if (!active()) return;
    ConsoleTextView* view = gConsoleView;
    // Queued behind the closing prompt, so the run has finished when it comes.
    QMetaObject::invokeMethod(
        view,
        [view] {
            recordHeadlessRun();
            if (const int signal = programCrashSignal()) endBySignal(signal);
            pressReturn(view);
        },
        Qt::QueuedConnection);
}

void recordHeadlessRun() {
    if (!active() || recorded || gConsoleView == nullptr) return;
    recorded = true;
    ConsoleTextView* view = gConsoleView;
    view->drainPipes();
    const std::string message = lastErrorLine(view);
    if (!message.empty()) headless::report("message " + message);
    headless::reportInputCounts();
    if (headless::clockIsVirtual()) headless::report("clock " + std::to_string(headless::clockNow()));
    if (!headless::settings().recordDir.empty()) {
        writeTranscripts(view, headless::recordPath("transcript.txt"), headless::recordPath("transcript.html"));
        headless::writeRecordFile(headless::recordPath("stdout.txt"), consoleStandardOutput(view));
        if (headless::saveWindowPicture(headless::recordPath("window.png"))) headless::report("window window.png");
    }
    headless::report("recorded");
}
