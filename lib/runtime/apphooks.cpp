// The graphics window's repaint, as registered, for the console.
#include "apphooks.h"

namespace apphooks {

namespace {

void (*windowRepaint)() = nullptr;

}  // namespace

void registerWindowRepaint(void (*repaint)()) { windowRepaint = repaint; }

void repaintWindow() {
    if (windowRepaint != nullptr) windowRepaint();
}

}  // namespace apphooks
