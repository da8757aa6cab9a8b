#ifndef TARVO_GRAPHICS_GPLATFORMSTATE_H
#define TARVO_GRAPHICS_GPLATFORMSTATE_H

#include <mutex>
#include <string>

#include "gbackend.h"

/// The drawing layer's process-wide state, shared by its source files.
namespace gplatform {

/// Guards the buffer, the graphics state, the painter and the image table; re-entrant.
extern std::recursive_mutex osLock;

/// Pen colour as packed RGB; only the low 24 bits are drawn.
extern int penColor;
/// Font family as adopted.
extern std::string textFont;
/// Style bits: 1 bold, 2 italic; other bits are kept but not drawn.
extern int textStyle;
/// Size in points.
extern int pointSize;

/// Fails before the first window or for a closed window (id 0); ends the
/// process quietly once the application is terminating.
void stateTest(int id);
/// Whether the first createGWindow has run.
bool initialized();
/// Nearest integer, halves upwards; NaN gives 0, huge values are clamped.
long long px(double v);
/// The pixels covered by a shape given as (x, y, width, height).
gbackend::PixelRect pixelRect(double x, double y, double width, double height);
/// The text settings drawing uses now; fails when the family is unknown.
gbackend::TextSettings preparedText();
/// Sets the starting text settings: Default, plain, 10.
void resetTextState();

/// Holds osLock for the length of a state change or a measurement.
using DrawingLock = std::lock_guard<std::recursive_mutex>;

/// One drawing operation: holds osLock and, for id >= 0, sends the drawing
/// to the buffer even inside a screen update; id < 0 keeps the thread's target.
class DrawingScope {
public:
    explicit DrawingScope(int id);
    ~DrawingScope();
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    DrawingLock lock;
    bool wasOnScreen;
};

/// Screen update step on the UI thread, under osLock: runs the installed
/// painter on a GWindow(-1); a failure is written to standard error.
void paintOverScreen();

/// Moves the console window below the graphics window (UI thread).
void placeConsoleBelowWindow();

/// Mouse notifications from the window's content area.
enum class MouseAction {
    Pressed,
    Released,
    Moved,
    Dragged
};
/// Turns a mouse notification at content position (x, y) into queued events.
void handleMouse(MouseAction action, double x, double y);
/// One firing of the interval timer of that generation (UI thread).
void intervalTimerTicked(int generation);

}  // namespace gplatform

#endif
