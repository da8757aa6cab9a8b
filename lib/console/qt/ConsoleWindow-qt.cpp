/*
 * Builds the console window around its text view and carries out the view's requests to size, show
 * and raise that window. The menu bar must be in gMenuBar before createConsoleInWindow runs,
 * because it is picked up there. Its height is then added to each window size computed for the
 * view, so the requested size is left for the text. The new window stays hidden until orderFront
 * or makeKeyAndOrderFront shows it.
 */
#include "ConsoleWindow-qt.h"

#include "ConsoleTextView-qt.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>

QMenuBar* gMenuBar = nullptr;

namespace {

constexpr int kConsoleWidth = 750;
constexpr int kConsoleHeight = 300;
constexpr int kWindowTop = 100;

// Asks menuWidget because menuBar() would create an empty bar when there is none. The size hint
// serves before the window is first laid out.
int menuBarHeight(QWidget* window) {
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    QWidget* bar = mainWindow ? mainWindow->menuWidget() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

QRect screenGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

ConsoleWindow::ConsoleWindow() { setWindowTitle(QStringLiteral("Console Window")); }

void ConsoleWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ConsoleWindow::setFrameFromBottomLeft(int x, int y, int width, int height) {
    // resize counts without the frame but move places the frame, so only the size loses the
    // decoration. On a screen 1080 high, y 100 and height 300 give top 680.
    const int decorationWidth = frameGeometry().width() - geometry().width();
    const int decorationHeight = frameGeometry().height() - geometry().height();
    const int top = screenGeometry().height() - (y + height);
    resize(width - decorationWidth, height - decorationHeight);
    move(x, top);
    repaint();
}

QSize ConsoleTextView::getContentSize(int, int width, int height) { return QSize(width, height); }

ConsoleTextView* ConsoleTextView::createConsoleInWindow() {
    const QSize size = getContentSize(0, kConsoleWidth, kConsoleHeight);
    const QRect screen = screenGeometry();
    auto* window = new ConsoleWindow;
    if (gMenuBar) window->setMenuBar(gMenuBar);
    auto* view = new ConsoleTextView(window);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window->setCentralWidget(view);
    const int barHeight = menuBarHeight(window);
    window->resize(size.width(), size.height() + barHeight);
    // The window is taller by the bar and starts higher by the same amount, so the text begins at
    // the same place with or without a bar. A bar of 25 gives a 750 by 325 window, 75 below the
    // screen's top.
    window->move((screen.width() - size.width()) / 2, screen.y() + kWindowTop - barHeight);
    view->setFocus();
    return view;
}

void ConsoleTextView::setConsoleProps(int pointSize, int width, int height) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    applyFont(font);
    const QSize size = getContentSize(pointSize, width, height);
    QWidget* window = this->window();
    window->resize(size.width(), size.height() + menuBarHeight(window));
    window->repaint();
}

void ConsoleTextView::orderFront() {
    QWidget* window = this->window();
    if (!window->isVisible()) {
        // Set only around show, so that a later show may activate the window again.
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    window->raise();
}

void ConsoleTextView::makeKeyAndOrderFront() {
    QWidget* window = this->window();
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    // raise only changes the stacking; this asks for the keyboard, and setFocus then directs it to
    // the text.
    window->activateWindow();
    setFocus();
}
