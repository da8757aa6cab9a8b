// Console start-up on Qt: the UI thread runs the event loop and the console
// window; the program body runs on a detached program thread.
#include "ConsoleCrash-qt.h"
#include "ConsoleEnding-qt.h"
#include "ConsoleExit-qt.h"
#include "ConsoleFontFile-qt.h"
#include "ConsoleMenus-qt.h"
#include "ConsoleStdio-qt.h"
#include "ConsoleTextView-qt.h"
#include "DisplayProbe-qt.h"
#include "Glue-qt.h"
#include "HeadlessRun-qt.h"

#include "apphooks.h"
#include "console.h"
#include "consolebackend.h"
#include "crashreport.h"
#include "failureplaces.h"
#include "forcedunwind.h"
#include "os/ospaths.h"
#include "startup.h"
#include "threadstart.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A duplicate of standard error taken before the console is connected to stdio; -1 until then,
// which silences writeQtMessageToTerminal.
int terminalStderr = -1;
// The status RETURN ends a finished run with.
std::atomic<int> finishedStatus{0};
// Zero means no crash has been noted; programFinished sets it and lets it outrank ordinary
// statuses.
int crashStatus = 0;  // UI thread only

// Qt's own diagnostics go to the terminal, not into the console window.
void writeQtMessageToTerminal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit();
    if (terminalStderr >= 0 && write(terminalStderr, line.constData(), static_cast<size_t>(line.size())) < 0) return;
}

// Cuts the path at its last slash: "/opt/app/tool" gives "/opt/app", while "/tool" keeps one
// character and gives "/". A path with no slash leaves the working directory alone.
void ChdirToAppDirectory() {
    std::string path = os::executablePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    path.resize(slash == 0 ? 1 : slash);
    if (chdir(path.c_str()) != 0) return;
}

// Only the file's first line counts; a missing or empty file leaves the font as it was.
void readConsoleFontFile() {
    const std::string path = consoleFontFilePath();
    if (path.empty()) return;
    std::ifstream file(path);
    std::string line;
    if (file && std::getline(file, line)) setConsoleFont(line);
}

}  // namespace

void Glue::applicationDidFinishLaunching() { std::thread(studentMain).detach(); }

void Glue::studentMain() {
    useAlternateSignalStack();
    std::signal(SIGINT, no_op);
    int status = 0;
    std::exception_ptr escaped;
    try {
        status = mainWrapper();
    }
    // Must stand before catch (...): ending a thread with pthread_exit or cancellation unwinds the
    // stack as a forced exception, and swallowing that aborts the process.
    CATCH_FORCED_UNWIND_AND_RETHROW
    catch (...) {
        // Held until after the handler, so the last repaint comes before the failure message.
        escaped = std::current_exception();
    }
    programBodyEnded();
    // The last drawing reaches the screen before any message.
    try {
        apphooks::repaintWindow();
    } catch (...) {}
    if (programCrashed()) return;
    if (escaped) {
        const FailurePlaces places = placesOfException(escaped);
        reportPlaces(places);
        finishWithFailure(escapedExceptionLine(escaped) + "\n" + places.text, 1);
        return;
    }
    std::fputs("\n\n[Program finished -- Hit RETURN to exit] ", stdout);
    std::fflush(stdout);
    // Posted before headlessProgramFinished posts its own call to the same view, so the status is
    // stored before a headless run presses RETURN.
    QMetaObject::invokeMethod(
        gConsoleView, [status] { programFinished(status); }, Qt::QueuedConnection);
    headlessProgramFinished();
}

// After programFinished(0), a call with (139, true) changes finishedStatus to 139; a later plain
// call returns early and leaves it there.
void Glue::programFinished(int status, bool crash) {
    if (gConsoleView == nullptr) return;
    // A thread the program left running may crash after the body is over: the crash's status holds.
    if (crash) {
        crashStatus = status;
    } else if (crashStatus != 0) {
        return;
    }
    finishedStatus = crashStatus != 0 ? crashStatus : status;
    // A crash reported after a normal finish updates the status but does not complete the view a
    // second time.
    if (!gConsoleView->isFinished()) gConsoleView->studentProgramCompleted();
}

// Recording comes first because it drains the pipes that the loop then closes. Each descriptor
// becomes -1, so a repeated call closes nothing twice.
void Glue::applicationWillTerminate() {
    recordHeadlessRun();
    beginTermination();
    for (int& fd : gPipesToClose) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// Shown without waiting for an answer; the panel deletes itself when closed.
void Glue::showAbout() {
    auto* panel = new QMessageBox(QMessageBox::Information, QStringLiteral("About Tarvo Project"),
                                  QString::fromStdString(aboutVersionText()), QMessageBox::Ok,
                                  gConsoleView ? gConsoleView->window() : nullptr);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->show();
}

void Glue::hide() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->showMinimized();
    }
}

void Glue::terminate() { terminateWithStatus(0); }

void Glue::terminateWithStatus(int status) { endConsoleRun(status); }

void CustomApplicationMain(int argc, char** argv) {
    if (!chooseReachableWindowSystem()) {
        runMainWrapperInTerminal();
        return;
    }
    // QApplication keeps a reference to argc, so the variable must outlive it; static storage
    // guarantees that.
    static int applicationArgc = argc;
    QApplication application(applicationArgc, argv);
    application.setQuitOnLastWindowClosed(false);
    // Has to come before ConnectConsoleToStdio, while standard error still leads to the terminal.
    terminalStderr = dup(STDERR_FILENO);
    qInstallMessageHandler(writeQtMessageToTerminal);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { Glue::terminate(); });

    CreateMenus();
    ChdirToAppDirectory();
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    // finishedStatus is read when the view calls this, not now, so a status stored later still
    // counts.
    gConsoleView->onTerminate = [] { Glue::terminateWithStatus(finishedStatus); };
    ConnectConsoleToStdio(gConsoleView);
    showCrashesInConsole(gConsoleView, terminalStderr);
    giveNewThreadsSignalStacks();
    // The pipes close first, so flushing the program's output at exit never
    // waits for a reader that is gone.
    prepareConsoleEnding(terminalStderr, [] { Glue::applicationWillTerminate(); });
    handExitsToThisThread(gConsoleView, exitWithHandlers, [] { return programCrashed() || consoleEndingBegun(); });
    readConsoleFontFile();
    // Comes after the message handler above is installed, since a headless run puts its own filter
    // in front and passes the remaining messages on to that one.
    startHeadlessRun(gConsoleView);
    // The timer fires only once exec is running, so the program thread starts after all the set-up
    // above.
    QTimer::singleShot(0, [] { Glue::applicationDidFinishLaunching(); });
    application.exec();
}
