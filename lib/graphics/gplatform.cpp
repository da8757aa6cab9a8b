// The drawing layer's window, buffer, state test, graphics state and shapes;
// the window system is reached through the backend.
#include "gplatformstate.h"

#include "apphooks.h"
#include "error.h"
#include "gwindowpriv.h"
#include "stack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace gplatform {

// Guards the pen colour, the text settings, the state stack and the painter. A thread may take it
// again while holding it, as when restoreGraphicsState calls setColor, so it has to stay a lock
// that one thread can take repeatedly.
DrawingMutex osLock;
int penColor = 0;

}  // namespace gplatform

using namespace gplatform;

namespace {

/// One saved graphics state.
struct GState {
    // Only the colour and the family are saved here. Style and point size keep whatever values
    // they have when the state is restored.
    int color;
    std::string font;
};

/// The whole graphics state of the program, kept apart while a painter runs.
struct ProgramState {
    int color;
    std::string font;
    int style;
    int size;
    Stack<GState> stack;
};

constexpr int kMaxWindowSide = 16384;
constexpr int kWindowCreationPauseMs = 100;

// Read without osLock by stateTest, repaint and the resolution functions, hence atomic. It turns
// true once and is not reset.
std::atomic<bool> initializedFlag{false};
// Every window is made here, so headless runs see it through these hooks.
[[maybe_unused]] const bool headlessHooksRegistered = (registerHeadlessHooks(), true);
// The size as the caller gave it, not the truncated size of the buffer: for a width of 300.5 the
// buffer is 300 pixels wide, but getWindowWidth answers 300.5.
double windowWidth = 0;
double windowHeight = 0;
int xRes = 0;
int yRes = 0;
std::string windowTitle = "Graphics Window";
// Owned. setPainter deletes it under osLock and paintOverScreen holds that lock for the whole
// repaint, so another thread cannot delete a painter that is running.
GPainter* painter = nullptr;
Stack<GState> stateStack;

int sideInPixels(double side) {
    // The condition is negated so that NaN, which fails both comparisons, also gives 0, the answer
    // for an unusable side. 0.9 gives 0, 1.7 gives 1 and 16384.9 gives 16384. Testing before the
    // cast matters because casting a double that an int cannot hold is undefined.
    if (!(side >= 1 && side < kMaxWindowSide + 1)) return 0;
    return static_cast<int>(side);
}

/// Without a window system a graphics program cannot go on: the failure ends
/// the process with status 1 in every run mode, even where errors are caught.
[[noreturn]] void failWithoutWindowSystem() {
    std::cout.flush();
    _errorsAreCatchable = false;
    error("initGraphics: Can't create window");
    // Reached only if error returns; a function marked noreturn must not run off its end.
    std::exit(1);
}

void createWindowAndBuffer() {
    if (!gbackend::canCreateWindow()) failWithoutWindowSystem();
    const int width = sideInPixels(windowWidth);
    const int height = sideInPixels(windowHeight);
    // createBuffer is tried only when both sides are usable, since || stops at the first true
    // operand. The buffer comes before the window, so a bad size is reported before any window is
    // made.
    if (width == 0 || height == 0 || !gbackend::createBuffer(width, height)) {
        error("initGraphics: Can't create buffer for window");
    }
    gbackend::createWindow(width, height);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWindowCreationPauseMs));
}

bool pathHasNaN(const Vector<GPoint>& polygon, double dx, double dy) {
    for (int i = 0; i < polygon.size(); i++) {
        // The sums are tested rather than the coordinates, because infinity plus minus infinity is
        // NaN although neither part is.
        if (anyNaN({polygon.get(i).getX() + dx, polygon.get(i).getY() + dy})) return true;
    }
    return false;
}

std::vector<gbackend::PixelPoint> closedPath(const Vector<GPoint>& polygon, double dx, double dy) {
    // n must not be 0, or i % n below would divide by zero; the polygon methods turn away fewer
    // than two points first.
    const int n = polygon.size();
    std::vector<gbackend::PixelPoint> path;
    path.reserve(static_cast<size_t>(n) + 1);
    // Running up to and including n brings i % n back to 0, so the first point is repeated at the
    // end: three points give a path of four.
    for (int i = 0; i <= n; i++) {
        const GPoint pt = polygon.get(i % n);
        // The shift is added before the conversion to pixels, so the fractions of point and shift
        // are combined instead of being converted separately.
        path.push_back({px(pt.getX() + dx), px(pt.getY() + dy)});
    }
    return path;
}

}  // namespace

namespace gplatform {

bool initialized() { return initializedFlag; }

void stateTest(int id) {
    if (!initializedFlag) error("initGraphics has not been called");
    // Only 0 is refused, so the -1 of a painter's window passes and painters can use the same
    // drawing calls.
    if (id == 0) error("Graphics window has been closed");
    // The ending thread decides the status; a drawing thread must not end the process first.
    waitIfTerminating();
}

long long pxOutsideInts(double v) {
    constexpr double kLimit = 2147483647.0;
    if (std::isnan(v)) return 0;
    // Halves go up: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    const double rounded = std::floor(v + 0.5);
    // Values beyond the int range are clamped to its ends, so 3e9 gives 2147483647 and -3e9 gives
    // -2147483648. The result therefore always fits an int.
    if (rounded > kLimit) return static_cast<long long>(kLimit);
    if (rounded < -kLimit - 1) return static_cast<long long>(-kLimit - 1);
    return static_cast<long long>(rounded);
}

gbackend::PixelRect pixelRect(double x, double y, double width, double height) {
    // The extra 1 counts the pixels on both edges: a width of 10 starting at 5 covers pixels 5 to
    // 15, which is eleven. A width of 0 still covers one.
    return {px(x), px(y), px(width) + 1, px(height) + 1};
}

void paintOverScreen() {
    DrawingLock lock(osLock);
    if (painter == nullptr) return;
    // The painter draws with the program's state as it finds it, and what it
    // changes is put back afterwards.
    const ProgramState saved{penColor, textFont, textStyle, pointSize, stateStack};
    GWindow screen(-1);
    // Errors of the two kinds caught here are printed and go no further, so the settings below are
    // still put back.
    try {
        painter->repaint(screen);
    } catch (const ErrorException& ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
    } catch (const std::exception& ex) {
        std::cerr << "Error: " << ex.what() << std::endl;
    }
    penColor = saved.color;
    textFont = saved.font;
    textStyle = saved.style;
    pointSize = saved.size;
    stateStack = saved.stack;
}

void placeConsoleBelowWindow() {
    const double screenHeight = std::round(gbackend::screenHeight());
    // 250 is the console's height and is passed again in the call below, so the two must change
    // together. With a screen 900 high and a window 500 high, y is 82.
    const int y = static_cast<int>(screenHeight - 48 - windowHeight - 20 - 250);
    CocoaConsoleResize(0, y, static_cast<int>(windowWidth), 250);
}

}  // namespace gplatform

int GPlatform::createGWindow(double width, double height) {
    // Later calls ignore their size and leave the existing window, colour and font alone.
    if (initializedFlag) return 1;
    windowWidth = width;
    windowHeight = height;
    xRes = gbackend::xResolution();
    yRes = gbackend::yResolution();
    initializedFlag = true;
    {
        // The block ends before the window is made, so osLock is not held during the creation and
        // the pause that follows it.
        DrawingLock lock(osLock);
        penColor = 0;
        resetTextState();
    }
    createWindowAndBuffer();
    return 1;
}

void GPlatform::closeGWindow(int) {}

void GPlatform::setVisible(int, bool) {}

bool GPlatform::isVisible(int) { return true; }

void GPlatform::repaint(int) {
    if (initializedFlag) gbackend::requestUpdate();
}

void GPlatform::clear(int id) {
    stateTest(id);
    eraseWindow();
}

double GPlatform::getWindowWidth(int id) {
    stateTest(id);
    return windowWidth;
}

double GPlatform::getWindowHeight(int id) {
    stateTest(id);
    return windowHeight;
}

void GPlatform::setWindowTitle(int, std::string title) {
    // There is no stateTest here, so a title can be stored and read back before the window exists.
    windowTitle = title;
    gbackend::setTitle(title);
}

std::string GPlatform::getWindowTitle(int) { return windowTitle; }

void GPlatform::setPainter(GPainter* newPainter) {
    DrawingLock lock(osLock);
    delete painter;
    painter = newPainter;
}

int GPlatform::getColor(int id) {
    stateTest(id);
    return penColor;
}

void GPlatform::setColor(int id, int color) {
    // The check comes before the lock because it may wait; a direct caller held up there has not
    // yet taken osLock.
    stateTest(id);
    DrawingLock lock(osLock);
    penColor = color;
}

void GPlatform::saveGraphicsState(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    stateStack.push({penColor, textFont});
}

void GPlatform::restoreGraphicsState(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    // Each restore needs an earlier save. The pop comes first, so colour and font are untouched
    // until a state has been obtained.
    const GState state = stateStack.pop();
    setColor(id, state.color);
    // The saved name is a bare family without a hyphen, so setFont takes its short path and leaves
    // style and size alone.
    setFont(id, state.font);
}

void GPlatform::drawLine(int id, double x0, double y0, double x1, double y1) {
    // A NaN makes the call do nothing, and it returns before DrawingScope is given the id. The
    // other shapes follow the same order.
    if (anyNaN({x0, y0, x1, y1})) return;
    DrawingScope scope(id);
    gbackend::drawLine(px(x0), px(y0), px(x1), px(y1), penColor);
}

void GPlatform::drawRect(int id, double x, double y, double width, double height) {
    if (anyNaN({x, y, width, height})) return;
    DrawingScope scope(id);
    gbackend::frameRect(pixelRect(x, y, width, height), penColor);
}

void GPlatform::fillRect(int id, double x, double y, double width, double height) {
    if (anyNaN({x, y, width, height})) return;
    DrawingScope scope(id);
    gbackend::fillRect(pixelRect(x, y, width, height), penColor);
}

void GPlatform::drawOval(int id, double x, double y, double width, double height) {
    if (anyNaN({x, y, width, height})) return;
    DrawingScope scope(id);
    gbackend::frameOval(pixelRect(x, y, width, height), penColor);
}

void GPlatform::fillOval(int id, double x, double y, double width, double height) {
    if (anyNaN({x, y, width, height})) return;
    DrawingScope scope(id);
    gbackend::fillOval(pixelRect(x, y, width, height), penColor);
}

namespace {

/// The library's angles after the trip through whole platform degrees
/// (clockwise from 12 o'clock): start in [0, 360), sweep in [-360, 360].
void arcAngles(double start, double sweep, int& startDegrees, int& sweepDegrees) {
    const long long platformStart = px(90 - start);
    // Kept as long long because the int -2147483648 has no positive counterpart, and the value is
    // negated again below.
    const long long platformArc = px(-sweep);
    // In C++ the remainder keeps the sign of the dividend, hence the added 360. A start of -30
    // becomes platform 120, then 90 - 120 = -30, and finally 330.
    startDegrees = static_cast<int>(((90 - platformStart) % 360 + 360) % 360);
    // The sweep is clamped, not wrapped: 400 becomes 360, a full turn, where a remainder would
    // leave only 40.
    sweepDegrees = static_cast<int>(std::max(-360LL, std::min(360LL, -platformArc)));
}

}  // namespace

void GPlatform::drawArc(int id, double x, double y, double width, double height, double start, double sweep) {
    int startDegrees, sweepDegrees;
    if (anyNaN({x, y, width, height, start, sweep})) return;
    arcAngles(start, sweep, startDegrees, sweepDegrees);
    DrawingScope scope(id);
    gbackend::frameArc(pixelRect(x, y, width, height), startDegrees, sweepDegrees, penColor);
}

void GPlatform::fillArc(int id, double x, double y, double width, double height, double start, double sweep) {
    int startDegrees, sweepDegrees;
    if (anyNaN({x, y, width, height, start, sweep})) return;
    arcAngles(start, sweep, startDegrees, sweepDegrees);
    DrawingScope scope(id);
    gbackend::fillArc(pixelRect(x, y, width, height), startDegrees, sweepDegrees, penColor);
}

void GPlatform::drawPolygon(int id, const Vector<GPoint>& polygon, double dx, double dy) {
    // Fewer than two points draw nothing, which also keeps closedPath from dividing by zero.
    if (polygon.size() < 2 || pathHasNaN(polygon, dx, dy)) return;
    DrawingScope scope(id);
    gbackend::framePolygon(closedPath(polygon, dx, dy), penColor);
}

void GPlatform::fillPolygon(int id, const Vector<GPoint>& polygon, double dx, double dy) {
    if (polygon.size() < 2 || pathHasNaN(polygon, dx, dy)) return;
    DrawingScope scope(id);
    gbackend::fillPolygon(closedPath(polygon, dx, dy), penColor);
}

void eraseWindow() {
    DrawingLock lock(osLock);
    gbackend::eraseBuffer();
}

double getScreenWidth() { return gbackend::screenWidth(); }

double getScreenHeight() { return gbackend::screenHeight(); }

// Once a window exists the value read at its creation is used; before that the backend is asked on
// each call.
double getScreenResolution() { return initializedFlag ? xRes : gbackend::xResolution(); }

double getYResolution() { return initializedFlag ? yRes : gbackend::yResolution(); }

void exitGraphics() {
    // The update is asked for before the application ends, so that the latest drawing can still be
    // shown.
    if (currentWindow != nullptr) gp.repaint(1);
    TerminateApp();
}
