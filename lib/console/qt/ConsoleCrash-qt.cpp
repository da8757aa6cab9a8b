// The console window's side of a crash: the signal handler only writes the
// signal number to a pipe; the UI thread shows the line and the prompt.
#include "ConsoleCrash-qt.h"

#include "ConsoleTextView-qt.h"
#include "Glue-qt.h"
#include "HeadlessRun-qt.h"
#include "apphooks.h"
#include "crashplaces.h"
#include "crashreport.h"

#include <QSocketNotifier>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int crashPipe[2] = {-1, -1};
std::atomic<bool> crashed{false};
std::atomic<int> crashSignal{0};
std::atomic<bool> crashReady{false};  // the signal and message are written
char crashMessage[kCrashMessageSize];

void reportInWindow(int signal, const char* message, size_t length) {
    if (crashed.exchange(true)) return;
    crashSignal = signal;
    std::memcpy(crashMessage, message, length);
    crashMessage[length] = '\0';
    crashReady = true;
    if (write(crashPipe[1], &signal, sizeof signal) < 0) return;
}

const QString kDroppedOutputNote = QStringLiteral("[output written after the crash not shown]");

QString onItsOwnLine(ConsoleTextView* view, QString text) {
    if (view->lines().lineLength(view->lines().lineCount() - 1) > 0) text.prepend('\n');
    if (!text.endsWith('\n')) text.append('\n');
    return text;
}

// On the UI thread: the line on a line of its own after the output, then the prompt. After a crash, other
// threads may still be writing: what the pipes hold now is shown, the rest dropped with a note.
void showFailure(ConsoleTextView* view, const QString& line, int status, bool crash) {
    view->drainPipes();
    if (crash && view->stopReadingOutput()) {
        view->appendString(onItsOwnLine(view, kDroppedOutputNote), view->trimmedStyle());
    }
    view->appendString(onItsOwnLine(view, line), view->errorStyle());
    view->appendString(QStringLiteral("\n\n[Program finished -- Hit RETURN to exit] "), view->outputStyle());
    Glue::programFinished(status, crash);
    headlessProgramFinished();
}

void showCrash(ConsoleTextView* view) {
    const int signal = crashSignal;
    try {
        apphooks::repaintWindow();
    } catch (...) {}
    const FailurePlaces places = crashPlaces();
    reportPlaces(places);
    showFailure(view, QString::fromUtf8(crashMessage) + QString::fromStdString(places.text), 128 + signal, true);
}

}  // namespace

void showCrashesInConsole(ConsoleTextView* view, int terminalFd) {
    reportCrashesOnTerminal();
    useAlternateSignalStack();
    if (pipe2(crashPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        installCrashHandlers(terminalFd, nullptr);
        return;
    }
    auto* notifier = new QSocketNotifier(crashPipe[0], QSocketNotifier::Read, view);
    QObject::connect(notifier, &QSocketNotifier::activated, view, [view, notifier] {
        // The pipe only wakes this thread: bytes the program writes into it are no crash.
        char bytes[256];
        while (read(crashPipe[0], bytes, sizeof bytes) > 0) {}
        if (!crashReady) return;
        notifier->setEnabled(false);
        showCrash(view);
    });
    installCrashHandlers(terminalFd, reportInWindow);
}

void finishWithFailure(const std::string& line, int status) {
    std::fflush(stdout);
    ConsoleTextView* view = gConsoleView;
    const QString text = QString::fromStdString(line);
    QMetaObject::invokeMethod(
        view, [view, text, status] { showFailure(view, text, status, false); }, Qt::QueuedConnection);
}

bool programCrashed() { return crashed; }

int programCrashSignal() { return crashReady ? crashSignal.load() : 0; }
