/*
 * Passes window management on to the shared drawing layer gp, together with the window identifier
 * each object holds. The constructors that take no identifier all end in the one that asks gp for
 * a window and records the new object in currentWindow. The free function repaint tests that
 * pointer and is registered as a hook during static initialisation.
 */
#include "gwindow.h"

#include "apphooks.h"
#include "gwindowpriv.h"

GWindow* currentWindow = nullptr;
GPlatform gp;

namespace {
constexpr double kDefaultWidth = 500;
constexpr double kDefaultHeight = 300;
}  // namespace

GWindow::GWindow() : GWindow(kDefaultWidth, kDefaultHeight, true) {}

GWindow::GWindow(bool visible) : GWindow(kDefaultWidth, kDefaultHeight, visible) {}

GWindow::GWindow(double width, double height) : GWindow(width, height, true) {}

GWindow::GWindow(double width, double height, bool visible) : windowId(0) {
    // The identifier must be stored before setVisible, which hands it to gp.
    windowId = gp.createGWindow(width, height);
    currentWindow = this;
    setVisible(visible);
}

GWindow::GWindow(int id) : windowId(id), color("BLACK") {}

GWindow::~GWindow() { close(); }

// The destructor calls this too, so after an explicit close() it runs again with identifier 0.
void GWindow::close() {
    gp.closeGWindow(windowId);
    windowId = 0;
}

bool GWindow::isVisible() const { return gp.isVisible(windowId); }

void GWindow::setVisible(bool flag) { gp.setVisible(windowId, flag); }

void GWindow::repaint() { gp.repaint(windowId); }

void GWindow::clear() { gp.clear(windowId); }

double GWindow::getWidth() const { return gp.getWindowWidth(windowId); }

double GWindow::getHeight() const { return gp.getWindowHeight(windowId); }

std::string GWindow::getWindowTitle() const { return gp.getWindowTitle(windowId); }

void GWindow::setWindowTitle(std::string title) { gp.setWindowTitle(windowId, title); }

void GWindow::setPainter(void (*fn)(GWindow&)) { gp.setPainter(fn == nullptr ? nullptr : new GPainter(fn)); }

GPainter::GPainter(void (*fn)(GWindow&)) : paintFn(fn) {}

void GPainter::repaint(GWindow& gw) { paintFn(gw); }

void repaint() {
    // The pointer is only compared with null, not followed, because the object may already be
    // destroyed.
    if (currentWindow != nullptr) gp.repaint(1);
}

namespace {
// The console repaints the window before a read and when the program ends.
[[maybe_unused]] const bool repaintRegistered = (apphooks::registerWindowRepaint(repaint), true);
}  // namespace
