// The console window's side of a crash: the signal handler only writes the
// signal number to a pipe; the UI thread shows the line and the prompt.
#include "ConsoleCrash-qt.h"

#include "ConsoleTextView-qt.h"
#include "Glue-qt.h"
#include "crashreport.h"
#include "gwindow.h"

#include <QSocketNotifier>

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace {

int crashPipe[2] = {-1, -1};
std::atomic<bool> crashed{false};
char crashMessage[kCrashMessageSize];

void reportInWindow(int signal, const char* message, size_t length) {
    if (crashed.exchange(true)) return;
    std::memcpy(crashMessage, message, length);
    crashMessage[length] = '\0';
    if (write(crashPipe[1], &signal, sizeof signal) < 0) return;
}

void showCrash(ConsoleTextView* view) {
    int signal = 0;
    if (read(crashPipe[0], &signal, sizeof signal) != sizeof signal) return;
    try {
        repaint();
    } catch (...) {}
    view->drainPipes();
    const int length = view->textLength();
    QString text = QString::fromUtf8(crashMessage);
    if (length > 0 && view->document()->characterAt(length - 1) != QChar::ParagraphSeparator) text.prepend('\n');
    view->appendString(text, view->errorStyle());
    view->appendString(QStringLiteral("\n\n[Program finished -- Hit RETURN to exit] "), view->outputStyle());
    Glue::programFinished(128 + signal);
}

}  // namespace

void showCrashesInConsole(ConsoleTextView* view, int terminalFd) {
    if (pipe(crashPipe) != 0) return;
    auto* notifier = new QSocketNotifier(crashPipe[0], QSocketNotifier::Read, view);
    QObject::connect(notifier, &QSocketNotifier::activated, view, [view, notifier] {
        notifier->setEnabled(false);
        showCrash(view);
    });
    reportCrashesOnTerminal();
    useAlternateSignalStack();
    installCrashHandlers(terminalFd, reportInWindow);
}

bool programCrashed() { return crashed; }
