// The graphics window on Qt: the off-screen buffer, the window that shows
// the last update, screen updates with the painter, title and screen queries.
#include "gwindow-qt.h"

#include "gbackend.h"
#include "gclock.h"
#include "gplatformstate.h"
#include "gscriptedrun.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <atomic>

namespace {

constexpr int kContentTop = 60;
constexpr int kDefaultDpi = 72;

class GraphicsWidget;

QImage buffer;                             // guarded by osLock
QImage screenImage;                        // UI thread only
GraphicsWidget* graphicsWidget = nullptr;  // UI thread only
std::atomic<bool> updatePending{false};
thread_local bool onScreen = false;

/// Shows the last screen update and turns mouse input into events.
class GraphicsWidget : public QWidget {
public:
    GraphicsWidget() {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, screenImage);
    }

    void mousePressEvent(QMouseEvent* event) override { report(gplatform::MouseAction::Pressed, event); }

    void mouseReleaseEvent(QMouseEvent* event) override { report(gplatform::MouseAction::Released, event); }

    void mouseMoveEvent(QMouseEvent* event) override {
        const bool dragging = event->buttons() != Qt::NoButton;
        report(dragging ? gplatform::MouseAction::Dragged : gplatform::MouseAction::Moved, event);
    }

private:
    void report(gplatform::MouseAction action, QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        if (!rect().contains(at)) return;
        gplatform::handleMouse(action, at.x(), at.y());
    }
};

bool haveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

template <typename Action>
void onUiThread(Action action) {
    if (!haveApplication()) return;
    QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
}

QScreen* primaryScreen() { return haveApplication() ? QGuiApplication::primaryScreen() : nullptr; }

void updateScreen() {
    updatePending = false;
    {
        gplatform::DrawingLock lock(gplatform::osLock);
        if (buffer.isNull()) return;
        screenImage = buffer.copy();
        onScreen = true;
        gplatform::paintOverScreen();
        onScreen = false;
    }
    if (graphicsWidget != nullptr) graphicsWidget->update();
    gplatform::screenShown();
}

}  // namespace

namespace gbackend {

QImage* targetImage() {
    if (onScreen) return &screenImage;
    return buffer.isNull() ? nullptr : &buffer;
}

QColor colorOf(int rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb) | 0xFF000000u); }

bool canCreateWindow() { return haveApplication(); }

bool createBuffer(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    image.fill(Qt::white);
    gplatform::DrawingLock lock(gplatform::osLock);
    buffer = image;
    return true;
}

void createWindow(int width, int height) {
    onUiThread([width, height] {
        screenImage = QImage(width, height, QImage::Format_RGB32);
        screenImage.fill(Qt::white);
        graphicsWidget = new GraphicsWidget;
        graphicsWidget->setFixedSize(width, height);
        graphicsWidget->move(0, kContentTop);
        QMetaObject::invokeMethod(
            qApp,
            [] {
                graphicsWidget->show();
                graphicsWidget->setGeometry(0, kContentTop, graphicsWidget->width(), graphicsWidget->height());
                gplatform::placeConsoleBelowWindow();
            },
            Qt::QueuedConnection);
    });
}

void requestUpdate() {
    if (!updatePending.exchange(true)) {
        if (haveApplication()) {
            QMetaObject::invokeMethod(qApp, updateScreen, Qt::QueuedConnection);
        } else {
            updatePending = false;
        }
    }
    // On the virtual clock each update shows exactly what was drawn before it.
    if (gplatform::clockIsVirtual()) awaitScreenUpdate();
}

void setTitle(const std::string& title) {
    onUiThread([title] {
        if (graphicsWidget != nullptr) graphicsWidget->setWindowTitle(QString::fromUtf8(title.c_str()));
    });
}

double screenWidth() {
    QScreen* screen = primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

double screenHeight() {
    QScreen* screen = primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int xResolution() {
    QScreen* screen = primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : kDefaultDpi;
}

int yResolution() {
    QScreen* screen = primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : kDefaultDpi;
}

bool drawingOnScreen() { return onScreen; }

void setDrawingOnScreen(bool toScreen) { onScreen = toScreen; }

void eraseBuffer() {
    if (!buffer.isNull()) buffer.fill(Qt::white);
}

bool saveShownImage(const std::string& path) {
    if (graphicsWidget == nullptr || screenImage.isNull()) return false;
    return screenImage.save(QString::fromStdString(path));
}

int pixelAt(bool screen, int x, int y) {
    gplatform::DrawingLock lock(gplatform::osLock);
    const QImage& image = screen ? screenImage : buffer;
    if (!image.valid(x, y)) return -1;
    return static_cast<int>(image.pixel(x, y) & 0xFFFFFFu);
}

std::string shownTitle() { return graphicsWidget ? graphicsWidget->windowTitle().toStdString() : std::string(); }

}  // namespace gbackend
