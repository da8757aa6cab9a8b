// Console start-up on Qt: the UI thread runs the event loop and the console
// window; the program body runs on a detached program thread.
#include "ConsoleMenus-qt.h"
#include "ConsoleStdio-qt.h"
#include "ConsoleTextView-qt.h"
#include "Glue-qt.h"

#include "console.h"
#include "gwindow.h"
#include "consolebackend.h"
#include "startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

int terminalStderr = -1;

// Qt's own diagnostics go to the terminal, not into the console window.
void writeQtMessageToTerminal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit();
    if (terminalStderr >= 0 && write(terminalStderr, line.constData(), static_cast<size_t>(line.size())) < 0) return;
}

bool canConnectToLocalX(int displayNumber) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
    for (bool abstract : {false, true}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), sizeof address.sun_path - 2);
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        close(fd);
        if (connected) return true;
    }
    return false;
}

bool windowSystemReachable() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    if (display[0] != ':') return true;
    return canConnectToLocalX(std::atoi(display + 1));
}

void ChdirToAppDirectory() {
    char path[1024];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return;
    slash[slash == path ? 1 : 0] = '\0';
    if (chdir(path) != 0) return;
}

void readConsoleFontFile() {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr) return;
    std::ifstream file(std::string(user->pw_dir) + "/.consoleFont");
    std::string line;
    if (file && std::getline(file, line)) setConsoleFont(line);
}

}  // namespace

void Glue::applicationDidFinishLaunching() { std::thread(studentMain).detach(); }

void Glue::studentMain() {
    std::signal(SIGINT, no_op);
    try {
        mainWrapper();
        if (_mainFlags & 2) repaint();
    } catch (...) {}
    std::fputs("\n\n[Program finished -- Hit RETURN to exit] ", stdout);
    std::fflush(stdout);
    ConsoleTextView* view = gConsoleView;
    QMetaObject::invokeMethod(
        view, [view] { view->studentProgramCompleted(); }, Qt::QueuedConnection);
}

void Glue::applicationWillTerminate() {
    gAppTerminating = true;
    for (int fd : gPipesToClose) close(fd);
}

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

void Glue::terminate() {
    // Output still buffered by the program thread has no reader any more.
    std::signal(SIGPIPE, SIG_IGN);
    applicationWillTerminate();
    std::_Exit(0);
}

void CustomApplicationMain(int argc, char** argv) {
    if (!windowSystemReachable()) {
        runMainWrapperInTerminal();
        return;
    }
    static int applicationArgc = argc;
    QApplication application(applicationArgc, argv);
    application.setQuitOnLastWindowClosed(false);
    terminalStderr = dup(STDERR_FILENO);
    qInstallMessageHandler(writeQtMessageToTerminal);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { Glue::terminate(); });

    CreateMenus();
    ChdirToAppDirectory();
    gConsoleView = ConsoleTextView::createConsoleInWindow();
    gConsoleView->onTerminate = [] { Glue::terminate(); };
    ConnectConsoleToStdio(gConsoleView);
    readConsoleFontFile();
    QTimer::singleShot(0, [] { Glue::applicationDidFinishLaunching(); });
    application.exec();
}
