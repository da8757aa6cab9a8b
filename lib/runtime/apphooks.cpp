// The graphics window's repaint, as registered, for the console; which
// thread carries out the application's end.
#include "apphooks.h"

#include "os/oscrash.h"

namespace {

thread_local bool endingHere = false;

}  // namespace

void beginTermination() {
    endingHere = true;
    gAppTerminating = true;
}

void waitIfTerminating() {
    if (!gAppTerminating || endingHere) return;
    os::stopThreadForever();
}

namespace apphooks {

namespace {

void (*windowRepaint)() = nullptr;

}  // namespace

void registerWindowRepaint(void (*repaint)()) { windowRepaint = repaint; }

void repaintWindow() {
    if (windowRepaint != nullptr) windowRepaint();
}

}  // namespace apphooks
