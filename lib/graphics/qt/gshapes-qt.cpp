// Lines, rectangles, ovals, arcs and polygons on the current target, one
// pixel wide, without antialiasing.
#include "gwindow-qt.h"

#include "gbackend.h"
#include "goval.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace {

// Beyond this distance from the origin shapes are clipped before Qt sees them.
constexpr long long kDirectLimit = 32767;

using gbackend::PixelPoint;
using gbackend::PixelRect;

bool isEmpty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }

/// Fills the part of r inside the image.
void fillClipped(QImage& image, const PixelRect& r, int rgb) {
    const long long left = std::max(0LL, r.x);
    const long long top = std::max(0LL, r.y);
    const long long right = std::min<long long>(image.width(), r.x + r.width);
    const long long bottom = std::min<long long>(image.height(), r.y + r.height);
    if (left >= right || top >= bottom) return;
    const QRgb color = gbackend::colorOf(rgb).rgb();
    for (long long y = top; y < bottom; y++) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        std::fill(line + left, line + right, color);
    }
}

void setPixel(QImage& image, long long x, long long y, QRgb color) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)))[x] = color;
}

/// Rounded division for a positive divisor.
long long roundedQuotient(__int128 numerator, long long divisor) {
    __int128 twice = 2 * numerator + divisor;
    __int128 quotient = twice / (2 * static_cast<__int128>(divisor));
    if (twice % (2 * static_cast<__int128>(divisor)) < 0) quotient--;
    return static_cast<long long>(quotient);
}

/// Steps along the major axis inside [low, high) only, so far-off ends cost nothing.
void stepLine(QImage& image, long long a0, long long b0, long long a1, long long b1, long long low, long long high,
              bool aIsX, QRgb color) {
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const long long da = a1 - a0;
    const long long first = std::max(a0, low);
    const long long last = std::min(a1, high - 1);
    for (long long a = first; a <= last; a++) {
        const long long b = da == 0 ? b0 : b0 + roundedQuotient(static_cast<__int128>(a - a0) * (b1 - b0), da);
        if (aIsX) {
            setPixel(image, a, b, color);
        } else {
            setPixel(image, b, a, color);
        }
    }
}

/// Sets the pixels of columns [left, right] of one image row, clipped, where sector allows.
void paintRun(QImage& image, long long y, long long left, long long right, long long boxX, long long boxY,
              const gplatform::ArcSector* sector, QRgb color) {
    left = std::max(left, 0LL);
    right = std::min<long long>(right, image.width() - 1);
    if (left > right) return;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    if (sector == nullptr || sector->whole()) {
        std::fill(line + left, line + right + 1, color);
        return;
    }
    for (long long x = left; x <= right; x++) {
        if (sector->contains(x - boxX, y - boxY)) line[x] = color;
    }
}

/// The oval inscribed in r, filled or as its outline, limited to sector when given.
void paintOval(const PixelRect& r, int rgb, bool outline, const gplatform::ArcSector* sector) {
    QImage* image = gbackend::targetImage();
    if (image == nullptr || isEmpty(r)) return;
    const QRgb color = gbackend::colorOf(rgb).rgb();
    const long long first = std::max(0LL, -r.y);
    const long long last = std::min(r.height - 1, image->height() - 1 - r.y);
    for (long long row = first; row <= last; row++) {
        const gplatform::OvalSpan span = gplatform::ovalSpan(r.width, r.height, row);
        const long long y = r.y + row;
        if (!outline) {
            paintRun(*image, y, r.x + span.left, r.x + span.right, r.x, r.y, sector, color);
            continue;
        }
        // Interior pixels have all four neighbours in the oval.
        const gplatform::OvalSpan above = gplatform::ovalSpan(r.width, r.height, row - 1);
        const gplatform::OvalSpan below = gplatform::ovalSpan(r.width, r.height, row + 1);
        const long long innerLeft = std::max({above.left, below.left, span.left + 1});
        const long long innerRight = std::min({above.right, below.right, span.right - 1});
        if (innerLeft > innerRight) {
            paintRun(*image, y, r.x + span.left, r.x + span.right, r.x, r.y, sector, color);
        } else {
            paintRun(*image, y, r.x + span.left, r.x + innerLeft - 1, r.x, r.y, sector, color);
            paintRun(*image, y, r.x + innerRight + 1, r.x + span.right, r.x, r.y, sector, color);
        }
    }
}

/// The pixels enclosed by the closed path (even-odd rule), clipped near the image.
QRegion enclosedRegion(const QImage& image, const std::vector<PixelPoint>& points) {
    bool direct = true;
    for (const PixelPoint& p : points) {
        if (std::llabs(p.x) > kDirectLimit || std::llabs(p.y) > kDirectLimit) direct = false;
    }
    if (direct) {
        QPolygon polygon;
        for (const PixelPoint& p : points) polygon << QPoint(static_cast<int>(p.x), static_cast<int>(p.y));
        return QRegion(polygon, Qt::OddEvenFill);
    }
    QPolygonF polygon;
    for (const PixelPoint& p : points) polygon << QPointF(static_cast<double>(p.x), static_cast<double>(p.y));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(polygon);
    QPainterPath frame;
    frame.addRect(-2, -2, image.width() + 4, image.height() + 4);
    QRegion region;
    for (const QPolygonF& piece : path.intersected(frame).toFillPolygons()) {
        region = region.xored(QRegion(piece.toPolygon(), Qt::OddEvenFill));
    }
    return region;
}

void fillRegion(QImage& image, const QRegion& region, int rgb) {
    for (const QRect& r : region) fillClipped(image, {r.x(), r.y(), r.width(), r.height()}, rgb);
}

}  // namespace

namespace gbackend {

void drawLine(long long x0, long long y0, long long x1, long long y1, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const QRgb color = colorOf(rgb).rgb();
    if (std::llabs(x1 - x0) >= std::llabs(y1 - y0)) {
        stepLine(*image, x0, y0, x1, y1, 0, image->width(), true, color);
    } else {
        stepLine(*image, y0, x0, y1, x1, 0, image->height(), false, color);
    }
}

void frameRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr || isEmpty(r)) return;
    fillClipped(*image, {r.x, r.y, r.width, 1}, rgb);
    fillClipped(*image, {r.x, r.y + r.height - 1, r.width, 1}, rgb);
    fillClipped(*image, {r.x, r.y, 1, r.height}, rgb);
    fillClipped(*image, {r.x + r.width - 1, r.y, 1, r.height}, rgb);
}

void fillRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr && !isEmpty(r)) fillClipped(*image, r, rgb);
}

void frameOval(const PixelRect& r, int rgb) { paintOval(r, rgb, true, nullptr); }

void fillOval(const PixelRect& r, int rgb) { paintOval(r, rgb, false, nullptr); }

void frameArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb) {
    const gplatform::ArcSector sector(r.width, r.height, startDegrees, sweepDegrees);
    if (!sector.none()) paintOval(r, rgb, true, &sector);
}

void fillArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb) {
    const gplatform::ArcSector sector(r.width, r.height, startDegrees, sweepDegrees);
    if (!sector.none()) paintOval(r, rgb, false, &sector);
}

void framePolygon(const std::vector<PixelPoint>& points, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const QRegion area = enclosedRegion(*image, points);
    const QRegion inner = area.intersected(area.translated(1, 0))
                              .intersected(area.translated(-1, 0))
                              .intersected(area.translated(0, 1))
                              .intersected(area.translated(0, -1));
    fillRegion(*image, area.subtracted(inner), rgb);
}

void fillPolygon(const std::vector<PixelPoint>& points, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr) fillRegion(*image, enclosedRegion(*image, points), rgb);
}

}  // namespace gbackend
