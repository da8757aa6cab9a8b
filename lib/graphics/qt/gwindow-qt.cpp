// The graphics window on Qt: the off-screen buffer, the window that shows
// the last update, screen updates with the painter, title and screen queries.
// The buffer has the screen's device pixel ratio; its size in logical pixels
// is the window's. The screen shows only whole frames: the buffer as it stood
// when the update was requested.
#include "gwindow-qt.h"

#include "apphooks.h"
#include "gbackend.h"
#include "gevents.h"
#include "gplatformstate.h"
#include "runclock.h"
#include "scriptedrun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kContentTop = 60;
constexpr int kDefaultDpi = 72;

class GraphicsWidget;

QImage buffer;                             // guarded by osLock
QImage frame;                              // guarded by osLock: the buffer at the last update request
QImage screenImage;                        // UI thread only
GraphicsWidget* graphicsWidget = nullptr;  // UI thread only
std::atomic<bool> updatePending{false};
std::atomic<unsigned long long> updateRequests{0};  // changed under osLock
thread_local bool onScreen = false;

int modifierBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= SHIFT_DOWN;
    if (modifiers & Qt::ControlModifier) bits |= CTRL_DOWN;
    if (modifiers & Qt::MetaModifier) bits |= META_DOWN;
    if (modifiers & Qt::AltModifier) bits |= ALT_DOWN;
    return bits;
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return LEFT_BUTTON;
    case Qt::MiddleButton: return MIDDLE_BUTTON;
    case Qt::RightButton: return RIGHT_BUTTON;
    default: return NO_BUTTON;
    }
}

/// The button a drag holds: the lowest-numbered one down.
int heldButton(Qt::MouseButtons buttons) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        if (buttons & button) return buttonCode(button);
    }
    return NO_BUTTON;
}

/// The SpecialKey value of a key that types no character, or 0.
int specialKey(int qtKey) {
    static const std::pair<int, int> kKeys[] = {
        {Qt::Key_Escape, ESCAPE_KEY},
        {Qt::Key_Backspace, DELETE_KEY},
        {Qt::Key_Tab, TAB_KEY},
        {Qt::Key_Backtab, TAB_KEY},
        {Qt::Key_Return, RETURN_KEY},
        {Qt::Key_Clear, CLEAR_KEY},
        {Qt::Key_Enter, ENTER_KEY},
        {Qt::Key_Up, UP_ARROW_KEY},
        {Qt::Key_Down, DOWN_ARROW_KEY},
        {Qt::Key_Left, LEFT_ARROW_KEY},
        {Qt::Key_Right, RIGHT_ARROW_KEY},
        {Qt::Key_Help, HELP_KEY},
        {Qt::Key_Home, HOME_KEY},
        {Qt::Key_PageUp, PAGE_UP_KEY},
        {Qt::Key_PageDown, PAGE_DOWN_KEY},
        {Qt::Key_Delete, FORWARD_DELETE_KEY},
        {Qt::Key_End, END_KEY},
    };
    for (const auto& entry : kKeys) {
        if (entry.first == qtKey) return entry.second;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15) return F1_KEY + (qtKey - Qt::Key_F1);
    return 0;
}

/// The character the key typed (Return types a newline), or 0.
int typedCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return 0;
    const char32_t c = text.toUcs4().value(0);
    return c == U'\r' ? '\n' : static_cast<int>(c);
}

/// The key's value: its SpecialKey code, else the character it types, else
/// the key's own character (lower case unless Shift is held); 0 for keys such as Shift.
int keyValue(const QKeyEvent* event) {
    const int special = specialKey(event->key());
    if (special != 0) return special;
    const int typed = typedCharacter(event);
    if (typed >= ' ' && typed != 0x7F) return typed;
    const int key = event->key();
    if (key < ' ' || key > 0xFF) return 0;
    if (key >= 'A' && key <= 'Z' && !(event->modifiers() & Qt::ShiftModifier)) return key - 'A' + 'a';
    return key;
}

/// Shows the last screen update and turns mouse and key input into events.
class GraphicsWidget : public QWidget {
public:
    GraphicsWidget() {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        releaseTimer.setSingleShot(true);
        releaseTimer.setInterval(kRepeatGapMs);
        QObject::connect(&releaseTimer, &QTimer::timeout, [this] { flushRelease(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, screenImage);
    }

    void mousePressEvent(QMouseEvent* event) override {
        report(gplatform::MouseAction::Pressed, event, buttonCode(event->button()));
    }

    // The window keeps the mouse from press to release, so drags and the
    // release arrive even outside it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        report(gplatform::MouseAction::Released, event, buttonCode(event->button()));
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int held = heldButton(event->buttons());
        if (held == NO_BUTTON) {
            if (rect().contains(event->position().toPoint())) report(gplatform::MouseAction::Moved, event, NO_BUTTON);
        } else {
            report(gplatform::MouseAction::Dragged, event, held);
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        gplatform::KeyInput input = keyInput(true, event);
        if (pendingRelease && pendingRelease->id == input.id &&
            event->timestamp() - pendingReleaseTime <= kRepeatGapMs) {
            // The window system sends a held key as release and press pairs.
            pendingRelease.reset();
            releaseTimer.stop();
            input.repeat = true;
        } else {
            flushRelease();
        }
        gplatform::handleKey(input);
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->isAutoRepeat()) return;
        flushRelease();
        pendingRelease = keyInput(false, event);
        pendingReleaseTime = event->timestamp();
        releaseTimer.start();
    }

    void focusOutEvent(QFocusEvent* event) override {
        flushRelease();
        gplatform::releaseAllKeys();
        QWidget::focusOutEvent(event);
    }

    // Tab is a key for the program, not a move to another widget.
    bool focusNextPrevChild(bool) override { return false; }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (event->spontaneous()) gplatform::windowClosedByUser();
    }

private:
    // Floored, so every point of the last pixel column reads as that column.
    // The window's position keeps the fractions of a scaled screen that the
    // widget's position has already rounded away.
    void report(gplatform::MouseAction action, QMouseEvent* event, int button) {
        const QPointF at = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
        gplatform::handleMouse(
            {action, std::floor(at.x()), std::floor(at.y()), button, modifierBits(event->modifiers())});
    }

    static gplatform::KeyInput keyInput(bool down, const QKeyEvent* event) {
        const unsigned long long id = event->nativeScanCode() != 0
                                          ? event->nativeScanCode()
                                          : 0x100000000ULL + static_cast<unsigned>(event->key());
        return {down,
                event->isAutoRepeat(),
                keyValue(event),
                down ? typedCharacter(event) : 0,
                modifierBits(event->modifiers()),
                id};
    }

    void flushRelease() {
        if (!pendingRelease) return;
        const gplatform::KeyInput release = *pendingRelease;
        pendingRelease.reset();
        releaseTimer.stop();
        gplatform::handleKey(release);
    }

    // A release waits this long for the press that would make it an auto-repeat.
    static constexpr int kRepeatGapMs = 20;
    std::optional<gplatform::KeyInput> pendingRelease;
    unsigned long long pendingReleaseTime = 0;
    QTimer releaseTimer;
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
        if (frame.isNull()) return;
        // Shared until the painter draws on it.
        gbackend::endPainting();
        screenImage = frame;
        onScreen = true;
        gplatform::paintOverScreen();
        onScreen = false;
        gbackend::endPainting();
    }
    if (graphicsWidget != nullptr) graphicsWidget->update();
    headless::screenShown();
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
    QScreen* screen = primaryScreen();
    const qreal ratio = screen != nullptr && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1;
    QImage image(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                 QImage::Format_RGB32);
    if (image.isNull()) return false;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    gplatform::DrawingLock lock(gplatform::osLock);
    endPainting();
    buffer = image;
    return true;
}

void createWindow(int width, int height) {
    onUiThread([width, height] {
        {
            gplatform::DrawingLock lock(gplatform::osLock);
            endPainting();
            screenImage = buffer.copy();
            screenImage.fill(Qt::white);
        }
        graphicsWidget = new GraphicsWidget;
        graphicsWidget->setFixedSize(width, height);
        graphicsWidget->move(0, kContentTop);
        QMetaObject::invokeMethod(
            qApp,
            [] {
                // A Wayland compositor gives the keyboard to the window mapped
                // last and lets no client take it back: the console goes first.
                if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) showConsoleWithoutFocus();
                graphicsWidget->show();
                graphicsWidget->setGeometry(0, kContentTop, graphicsWidget->width(), graphicsWidget->height());
                gplatform::placeConsoleBelowWindow();
            },
            Qt::QueuedConnection);
    });
}

void requestUpdate() {
    {
        gplatform::DrawingLock lock(gplatform::osLock);
        // An image with a painter open on it would be copied, not shared.
        endPainting();
        frame = buffer;
        updateRequests++;
    }
    if (!updatePending.exchange(true)) {
        if (haveApplication()) {
            QMetaObject::invokeMethod(qApp, updateScreen, Qt::QueuedConnection);
        } else {
            updatePending = false;
        }
    }
    // On the virtual clock each update shows exactly what was drawn before it.
    if (headless::clockIsVirtual()) awaitScreenUpdate();
}

unsigned long long updatesRequested() { return updateRequests; }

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

bool saveShownImage(const std::string& path, std::string* reason) {
    if (graphicsWidget == nullptr || screenImage.isNull()) return false;
    return writeImageFile(logicalImage(screenImage), path, reason);
}

QImage logicalImage(const QImage& image) {
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) return image;
    QImage logical = image.scaled(qRound(image.width() / ratio), qRound(image.height() / ratio), Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation);
    logical.setDevicePixelRatio(1);
    return logical;
}

int pixelAt(bool screen, int x, int y) {
    gplatform::DrawingLock lock(gplatform::osLock);
    const QImage& image = screen ? screenImage : buffer;
    const qreal ratio = image.devicePixelRatio();
    if (x < 0 || y < 0) return -1;
    const QPoint device(static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)));
    if (!image.valid(device)) return -1;
    return static_cast<int>(image.pixel(device) & 0xFFFFFFu);
}

int devicePixelAt(int x, int y) {
    gplatform::DrawingLock lock(gplatform::osLock);
    if (!buffer.valid(x, y)) return -1;
    return static_cast<int>(buffer.pixel(x, y) & 0xFFFFFFu);
}

std::string shownTitle() { return graphicsWidget ? graphicsWidget->windowTitle().toStdString() : std::string(); }

}  // namespace gbackend
