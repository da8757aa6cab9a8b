#ifndef TARVO_CONSOLE_QT_CONSOLEWINDOW_QT_H
#define TARVO_CONSOLE_QT_CONSOLEWINDOW_QT_H

#include <QMainWindow>

class QMenuBar;

/// The console's top-level window: titled, resizable, without a way to close it.
class ConsoleWindow : public QMainWindow {
public:
    ConsoleWindow();
    /// Sets the frame, title bar included, to a rectangle with bottom-left (x, y), y upwards.
    void setFrameFromBottomLeft(int x, int y, int width, int height);

protected:
    void closeEvent(QCloseEvent* event) override;
};

/// The menu bar built by CreateMenus, handed to the console window when it is made.
extern QMenuBar* gMenuBar;

#endif
