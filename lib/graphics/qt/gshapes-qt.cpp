// Lines, rectangles, ovals, arcs and polygons on the current target, one
// pixel wide, without antialiasing. Shapes come in logical pixels and are
// drawn at the target's device resolution: a one-pixel line is as many
// device pixels wide as one logical pixel.
#include "gwindow-qt.h"

#include "gbackend.h"
#include "goval.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Beyond this distance from the origin shapes are clipped before Qt sees them.
constexpr long long kDirectLimit = 32767;

using gbackend::PixelPoint;
using gbackend::PixelRect;

bool isEmpty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }

/// Logical pixels to the device pixels of an image.
struct DeviceScale {
    explicit DeviceScale(const QImage& image)
        : ratio(image.devicePixelRatio()), thickness(std::max(1LL, std::llround(ratio))) {}

    /// The device pixel where logical pixel v starts.
    long long at(long long v) const {
        return ratio == 1 ? v : static_cast<long long>(std::floor(static_cast<double>(v) * ratio));
    }
    /// The device pixels that cover r.
    PixelRect rect(const PixelRect& r) const {
        const long long x = at(r.x), y = at(r.y);
        return {x, y, at(r.x + r.width) - x, at(r.y + r.height) - y};
    }

    double ratio;
    long long thickness;  // device pixels across a one-pixel line
};

/// Fills the part of r inside the image.
void fillClipped(QImage& image, const PixelRect& r, int rgb) {
    const long long left = std::max(0LL, r.x);
    const long long top = std::max(0LL, r.y);
    const long long right = std::min<long long>(image.width(), r.x + r.width);
    const long long bottom = std::min<long long>(image.height(), r.y + r.height);
    if (left >= right || top >= bottom) return;
    const QRgb color = gbackend::colorOf(rgb).rgb();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto* first = reinterpret_cast<QRgb*>(bits + top * stride) + left;
    std::fill(first, first + (right - left), color);
    // Copying the first row is faster than filling each row.
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(QRgb);
    for (long long y = top + 1; y < bottom; y++) {
        std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + left, first, rowBytes);
    }
}

/// A size by size block of device pixels from (x, y), clipped.
void setBlock(QImage& image, long long x, long long y, long long size, QRgb color) {
    if (size == 1) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
        reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)))[x] = color;
        return;
    }
    for (long long row = std::max(0LL, y); row < std::min<long long>(image.height(), y + size); row++) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
        for (long long column = std::max(0LL, x); column < std::min<long long>(image.width(), x + size); column++) {
            line[column] = color;
        }
    }
}

/// Rounded division for a positive divisor.
long long roundedQuotient(__int128 numerator, long long divisor) {
    __int128 twice = 2 * numerator + divisor;
    __int128 quotient = twice / (2 * static_cast<__int128>(divisor));
    if (twice % (2 * static_cast<__int128>(divisor)) < 0) quotient--;
    return static_cast<long long>(quotient);
}

/// Steps along the major axis inside [low, high) only, so far-off ends cost
/// nothing; each step sets a size by size block.
void stepLine(QImage& image, long long a0, long long b0, long long a1, long long b1, long long low, long long high,
              bool aIsX, long long size, QRgb color) {
    low -= size - 1;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const long long da = a1 - a0;
    const long long first = std::max(a0, low);
    const long long last = std::min(a1, high - 1);
    if (first > last) return;
    if (da == 0) {
        aIsX ? setBlock(image, first, b0, size, color) : setBlock(image, b0, first, size, color);
        return;
    }
    // b = b0 + round((a - a0) * db / da), halves upwards, kept as a quotient
    // and remainder of (2 * (a - a0) * db + da) / (2 * da) that each step updates.
    const long long db = b1 - b0;
    const long long divisor = 2 * da;
    long long b = b0 + roundedQuotient(static_cast<__int128>(first - a0) * db, da);
    long long remainder = static_cast<long long>((2 * static_cast<__int128>(first - a0) * db + da) -
                                                 static_cast<__int128>(b - b0) * divisor);
    for (long long a = first; a <= last; a++) {
        aIsX ? setBlock(image, a, b, size, color) : setBlock(image, b, a, size, color);
        remainder += 2 * db;
        if (remainder >= divisor) {
            remainder -= divisor;
            b++;
        } else if (remainder < 0) {
            remainder += divisor;
            b--;
        }
    }
}

/// Sets the pixels of columns [left, right] of one image row, clipped, where sector allows.
void paintRun(QImage& image, long long y, long long left, long long right, long long boxX, long long boxY,
              const gplatform::ArcSector* sector, QRgb color) {
    left = std::max(left, 0LL);
    right = std::min<long long>(right, image.width() - 1);
    if (left > right) return;
    auto* line = reinterpret_cast<QRgb*>(image.bits() + y * image.bytesPerLine());
    if (sector == nullptr) {
        std::fill(line + left, line + right + 1, color);
        return;
    }
    sector->forEachRun(y - boxY, left - boxX, right - boxX, [&](long long first, long long last) {
        std::fill(line + boxX + first, line + boxX + last + 1, color);
    });
}

/// The oval inscribed in the device rectangle r, filled or as an outline
/// thickness pixels wide, limited to sector when given.
void paintOval(QImage* image, const PixelRect& r, long long thickness, int rgb, bool outline,
               const gplatform::ArcSector* sector) {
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
        // Interior pixels have the pixels up to thickness away on all four
        // sides in the oval; the oval is convex, so the farthest ones decide.
        const gplatform::OvalSpan above = gplatform::ovalSpan(r.width, r.height, row - thickness);
        const gplatform::OvalSpan below = gplatform::ovalSpan(r.width, r.height, row + thickness);
        const long long innerLeft = std::max({above.left, below.left, span.left + thickness});
        const long long innerRight = std::min({above.right, below.right, span.right - thickness});
        if (innerLeft > innerRight) {
            paintRun(*image, y, r.x + span.left, r.x + span.right, r.x, r.y, sector, color);
        } else {
            paintRun(*image, y, r.x + span.left, r.x + innerLeft - 1, r.x, r.y, sector, color);
            paintRun(*image, y, r.x + innerRight + 1, r.x + span.right, r.x, r.y, sector, color);
        }
    }
}

/// The device pixels enclosed by the closed path (even-odd rule), clipped near the image.
QRegion enclosedRegion(const QImage& image, std::vector<PixelPoint> points) {
    const DeviceScale scale(image);
    for (PixelPoint& p : points) p = {scale.at(p.x), scale.at(p.y)};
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

/// Sorted, disjoint column ranges (inclusive) of one row.
using Interval = std::pair<long long, long long>;
using Intervals = std::vector<Interval>;

/// Rows top..bottom that hold the same column ranges: spans[first, last).
struct Band {
    int top, bottom;
    size_t first, last;
};

void bandsOf(const QRegion& region, std::vector<Band>& bands, Intervals& spans) {
    bands.clear();
    spans.clear();
    for (const QRect& r : region) {
        if (bands.empty() || bands.back().top != r.top())
            bands.push_back({r.top(), r.bottom(), spans.size(), spans.size()});
        spans.emplace_back(r.left(), r.right());
        bands.back().last = spans.size();
    }
}

/// The ranges of a band, shrunk by one column at each end when shrink is set.
void rangesOf(const Band& band, const Intervals& spans, bool shrink, Intervals& out) {
    out.clear();
    for (size_t i = band.first; i < band.last; i++) {
        const long long from = spans[i].first + (shrink ? 1 : 0), to = spans[i].second - (shrink ? 1 : 0);
        if (from <= to) out.emplace_back(from, to);
    }
}

void intersect(const Intervals& a, const Intervals& b, Intervals& out) {
    out.clear();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const long long low = std::max(a[i].first, b[j].first);
        const long long high = std::min(a[i].second, b[j].second);
        if (low <= high) out.emplace_back(low, high);
        if (a[i].second < b[j].second) {
            i++;
        } else {
            j++;
        }
    }
}

/// Calls piece(from, to) for each range of a outside b, where b lies within a.
template <typename Piece>
void forEachDifference(const Intervals& a, const Intervals& b, Piece piece) {
    size_t j = 0;
    for (const Interval& s : a) {
        long long from = s.first;
        while (j < b.size() && b[j].second < from) j++;
        for (size_t k = j; k < b.size() && b[k].first <= s.second; k++) {
            if (b[k].first > from) piece(from, b[k].first - 1);
            from = std::max(from, b[k].second + 1);
        }
        if (from <= s.second) piece(from, s.second);
    }
}

void fillRegion(QImage& image, const QRegion& region, int rgb) {
    for (const QRect& r : region) fillClipped(image, {r.x(), r.y(), r.width(), r.height()}, rgb);
}

}  // namespace

namespace gbackend {

void drawLine(long long x0, long long y0, long long x1, long long y1, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const DeviceScale scale(*image);
    x0 = scale.at(x0);
    y0 = scale.at(y0);
    x1 = scale.at(x1);
    y1 = scale.at(y1);
    const QRgb color = colorOf(rgb).rgb();
    if (std::llabs(x1 - x0) >= std::llabs(y1 - y0)) {
        stepLine(*image, x0, y0, x1, y1, 0, image->width(), true, scale.thickness, color);
    } else {
        stepLine(*image, y0, x0, y1, x1, 0, image->height(), false, scale.thickness, color);
    }
}

void frameRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr || isEmpty(r)) return;
    const DeviceScale scale(*image);
    fillClipped(*image, scale.rect({r.x, r.y, r.width, 1}), rgb);
    fillClipped(*image, scale.rect({r.x, r.y + r.height - 1, r.width, 1}), rgb);
    fillClipped(*image, scale.rect({r.x, r.y, 1, r.height}), rgb);
    fillClipped(*image, scale.rect({r.x + r.width - 1, r.y, 1, r.height}), rgb);
}

void fillRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr && !isEmpty(r)) fillClipped(*image, DeviceScale(*image).rect(r), rgb);
}

void frameOval(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const DeviceScale scale(*image);
    paintOval(image, scale.rect(r), scale.thickness, rgb, true, nullptr);
}

void fillOval(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr) paintOval(image, DeviceScale(*image).rect(r), 1, rgb, false, nullptr);
}

void frameArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const DeviceScale scale(*image);
    const PixelRect device = scale.rect(r);
    const gplatform::ArcSector sector(device.width, device.height, startDegrees, sweepDegrees);
    if (!sector.none()) paintOval(image, device, scale.thickness, rgb, true, &sector);
}

void fillArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const PixelRect device = DeviceScale(*image).rect(r);
    const gplatform::ArcSector sector(device.width, device.height, startDegrees, sweepDegrees);
    if (!sector.none()) paintOval(image, device, 1, rgb, false, &sector);
}

/// The border of region as thickness device pixels: what is not inside after
/// taking away every pixel with a pixel outside up to thickness away on a side.
QRegion thickBorder(const QRegion& region, long long thickness) {
    QRegion inner = region;
    for (int k = 1; k <= thickness; k++) {
        inner &= region.translated(k, 0);
        inner &= region.translated(-k, 0);
        inner &= region.translated(0, k);
        inner &= region.translated(0, -k);
    }
    return region.subtracted(inner);
}

void framePolygon(const std::vector<PixelPoint>& points, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const long long thickness = DeviceScale(*image).thickness;
    if (thickness > 1) {
        fillRegion(*image, thickBorder(enclosedRegion(*image, points), thickness), rgb);
        return;
    }
    // Scratch space kept between calls: outlines are drawn often.
    thread_local std::vector<Band> bands;
    thread_local Intervals spans, here, eroded, above, below, partial, inner;
    bandsOf(enclosedRegion(*image, points), bands, spans);
    const QRgb color = colorOf(rgb).rgb();
    const long long width = image->width();
    for (size_t b = 0; b < bands.size(); b++) {
        const Band& band = bands[b];
        rangesOf(band, spans, false, here);
        rangesOf(band, spans, true, eroded);
        above.clear();
        below.clear();
        if (b > 0 && bands[b - 1].bottom == band.top - 1) rangesOf(bands[b - 1], spans, false, above);
        if (b + 1 < bands.size() && bands[b + 1].top == band.bottom + 1) rangesOf(bands[b + 1], spans, false, below);
        for (int y = band.top; y <= band.bottom; y++) {
            // A pixel is inside the border when its four neighbours are in the area.
            intersect(eroded, y > band.top ? here : above, partial);
            intersect(partial, y < band.bottom ? here : below, inner);
            if (y < 0 || y >= image->height()) continue;
            auto* line = reinterpret_cast<QRgb*>(image->bits() + y * image->bytesPerLine());
            forEachDifference(here, inner, [&](long long from, long long to) {
                from = std::max(from, 0LL);
                to = std::min(to, width - 1);
                if (from <= to) std::fill(line + from, line + to + 1, color);
            });
        }
    }
}

void fillPolygon(const std::vector<PixelPoint>& points, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr) fillRegion(*image, enclosedRegion(*image, points), rgb);
}

}  // namespace gbackend
