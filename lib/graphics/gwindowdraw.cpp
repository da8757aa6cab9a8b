/*
 * Implements the drawing side of GWindow as a thin layer over gp. Overloads taking points or
 * rectangles unpack them and call the overload with plain numbers, which adds the window
 * identifier and makes the gp call. A change to how a shape is drawn therefore belongs in the
 * plain-number overload, and the others follow. Colours are converted between text and number
 * here, and polar lines are turned into end points.
 */
#include "gwindow.h"

#include "gcolors.h"
#include "gmath.h"
#include "gplatformstate.h"
#include "gwindowpriv.h"

#include <utility>

// The text is rebuilt from the number gp holds, so a colour set by name comes back in "#RRGGBB"
// form.
std::string GWindow::getColor() const { return convertRGBToColor(gp.getColor(windowId)); }

void GWindow::setColor(std::string name) { gp.setColor(windowId, convertColorToRGB(name)); }

void GWindow::saveGraphicsState() { gp.saveGraphicsState(windowId); }

void GWindow::restoreGraphicsState() { gp.restoreGraphicsState(windowId); }

void GWindow::drawLine(double x0, double y0, double x1, double y1) { gp.drawLine(windowId, x0, y0, x1, y1); }

void GWindow::drawLine(const GPoint& p0, const GPoint& p1) { drawLine(p0.getX(), p0.getY(), p1.getX(), p1.getY()); }

// Angles grow counter-clockwise while y grows downwards, so the sine term is subtracted. From
// (100, 100) with r = 50 and theta = 90 the end is (100, 50), straight above the start. A negative
// r draws in the opposite direction. The end point is returned unrounded, so it can serve as the
// start of the next line.
GPoint GWindow::drawPolarLine(double x0, double y0, double r, double theta) {
    const double x1 = x0 + r * cosDegrees(theta);
    const double y1 = y0 - r * sinDegrees(theta);
    drawLine(x0, y0, x1, y1);
    return GPoint(x1, y1);
}

GPoint GWindow::drawPolarLine(const GPoint& p0, double r, double theta) {
    return drawPolarLine(p0.getX(), p0.getY(), r, theta);
}

void GWindow::drawRect(double x, double y, double width, double height) { gp.drawRect(windowId, x, y, width, height); }

void GWindow::drawRect(const GRectangle& r) { drawRect(r.getX(), r.getY(), r.getWidth(), r.getHeight()); }

void GWindow::fillRect(double x, double y, double width, double height) { gp.fillRect(windowId, x, y, width, height); }

void GWindow::fillRect(const GRectangle& r) { fillRect(r.getX(), r.getY(), r.getWidth(), r.getHeight()); }

void GWindow::drawOval(double x, double y, double width, double height) { gp.drawOval(windowId, x, y, width, height); }

void GWindow::drawOval(const GRectangle& r) { drawOval(r.getX(), r.getY(), r.getWidth(), r.getHeight()); }

void GWindow::fillOval(double x, double y, double width, double height) { gp.fillOval(windowId, x, y, width, height); }

void GWindow::fillOval(const GRectangle& r) { fillOval(r.getX(), r.getY(), r.getWidth(), r.getHeight()); }

void GWindow::drawArc(double x, double y, double width, double height, double start, double sweep) {
    gp.drawArc(windowId, x, y, width, height, start, sweep);
}

void GWindow::drawArc(const GRectangle& r, double start, double sweep) {
    drawArc(r.getX(), r.getY(), r.getWidth(), r.getHeight(), start, sweep);
}

void GWindow::fillArc(double x, double y, double width, double height, double start, double sweep) {
    gp.fillArc(windowId, x, y, width, height, start, sweep);
}

void GWindow::fillArc(const GRectangle& r, double start, double sweep) {
    fillArc(r.getX(), r.getY(), r.getWidth(), r.getHeight(), start, sweep);
}

void GWindow::drawPolygon(const Vector<GPoint>& polygon, double dx, double dy) {
    gp.drawPolygon(windowId, polygon, dx, dy);
}

// The offset is a shift added to the points, not a new position for the first one: offset (10, 0)
// moves a vertex at (5, 5) to (15, 5).
void GWindow::drawPolygon(const Vector<GPoint>& polygon, const GPoint& offset) {
    drawPolygon(polygon, offset.getX(), offset.getY());
}

void GWindow::drawPolygon(const Vector<GPoint>& polygon) { drawPolygon(polygon, 0, 0); }

void GWindow::fillPolygon(const Vector<GPoint>& polygon, double dx, double dy) {
    gp.fillPolygon(windowId, polygon, dx, dy);
}

void GWindow::fillPolygon(const Vector<GPoint>& polygon, const GPoint& offset) {
    fillPolygon(polygon, offset.getX(), offset.getY());
}

void GWindow::fillPolygon(const Vector<GPoint>& polygon) { fillPolygon(polygon, 0, 0); }

// str is this function's own copy and is not used again, so it can be moved into the call.
void GWindow::drawString(std::string str, double x, double y) { gp.drawString(windowId, std::move(str), x, y); }

void GWindow::drawString(std::string str, const GPoint& pt) { drawString(str, pt.getX(), pt.getY()); }

std::string GWindow::getFont() const { return gp.getFont(windowId); }

void GWindow::setFont(std::string font) { gp.setFont(windowId, font); }

double GWindow::getFontAscent() const { return gp.getFontAscent(windowId); }

double GWindow::getFontDescent() const { return gp.getFontDescent(windowId); }

double GWindow::getFontHeight() const { return gp.getFontHeight(windowId); }

double GWindow::getStringWidth(std::string str) { return gp.getStringWidth(windowId, str); }

void GWindow::drawImage(std::string name, double x, double y) { gp.drawImage(windowId, std::move(name), x, y); }

void GWindow::drawImage(std::string name, const GPoint& pt) { drawImage(name, pt.getX(), pt.getY()); }

void GWindow::drawImage(std::string name, double x, double y, double width, double height) {
    gp.drawImage(windowId, name, x, y, width, height);
}

// Ends in the same gp call as the overload with four numbers, and so fails in the same way.
void GWindow::drawImage(std::string name, const GRectangle& r) {
    drawImage(name, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

// The file has to be opened first, because both size queries need the index that this gives. The
// corner is always (0, 0), wherever the image may have been drawn: a 64 by 48 image gives (0, 0,
// 64, 48).
GRectangle GWindow::getImageBounds(std::string name) {
    const int index = gplatform::openImageBounds(name);
    return GRectangle(0, 0, gp.getImageWidth(index), gp.getImageHeight(index));
}

// Takes no window identifier, so callers need no GWindow object.
void pause(double milliseconds) { gp.pause(milliseconds); }
