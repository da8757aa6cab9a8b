// Lines, rectangles, ovals, arcs and polygons on the current target, one
// pixel wide, without antialiasing. Shapes come in logical pixels and are
// drawn at the target's device resolution: a one-pixel line is as many
// device pixels wide as one logical pixel.
#include "gwindow-qt.h"

#include "gbackend.h"
#include "goval.h"
#include "gpolygon.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Beyond this distance from the origin shapes are clipped before Qt sees them.
constexpr long long kDirectLimit = 32767;

using gbackend::PixelPoint;
using gbackend::PixelRect;

bool isEmpty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }

/// The opaque pixel value of the low 24 bits of rgb.
QRgb opaque(int rgb) { return static_cast<QRgb>(rgb) | 0xFF000000u; }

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

/// Sets count pixels from first on, one at a time or four at a time.
inline void fillPixelsNarrow(QRgb* first, long long count, QRgb color) {
#ifdef __SSE2__
    if (count >= 4) {
        // The last four overlap the ones before: they get the same colour.
        const __m128i four = _mm_set1_epi32(static_cast<int>(color));
        QRgb* const last = first + count - 4;
        for (; first < last; first += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(first), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), four);
        return;
    }
#endif
    for (; count > 0; count--) *first++ = color;
}

#if defined(__x86_64__) && defined(__GNUC__)
/// Sets count pixels from first on in each of rows rows, stride pixels
/// apart, 32 bytes at a time: stores in the middle are aligned, the ends
/// overlap them. Pixels are 4-byte aligned, so the first aligned store
/// starts at most 8 pixels in.
__attribute__((target("avx2"))) void fillBlockWide(QRgb* first, qsizetype stride, long long rows, long long count,
                                                   QRgb color) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(color));
    for (; rows > 0; rows--, first += stride) {
        if (count < 8) {
            fillPixelsNarrow(first, count, color);
            continue;
        }
        QRgb* const end = first + count;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first), eight);
        auto* p = reinterpret_cast<QRgb*>((reinterpret_cast<uintptr_t>(first) + 32) & ~uintptr_t{31});
        for (; p + 32 <= end; p += 32) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(p), eight);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), eight);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), eight);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), eight);
        }
        for (; p + 8 <= end; p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), eight);
    }
}

const bool haveWideStores = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

/// Sets count pixels from first on in each of rows rows, stride pixels apart.
inline void fillBlock(QRgb* first, qsizetype stride, long long rows, long long count, QRgb color) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (count >= 8 && haveWideStores) {
        fillBlockWide(first, stride, rows, count, color);
        return;
    }
#endif
    for (; rows > 0; rows--, first += stride) fillPixelsNarrow(first, count, color);
}

/// Sets count pixels from first on.
inline void fillPixels(QRgb* first, long long count, QRgb color) { fillBlock(first, 0, 1, count, color); }

/// The pixels of an RGB32 image, detached once for a whole shape.
struct Canvas {
    explicit Canvas(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          width(image.width()),
          height(image.height()) {}

    QRgb* row(long long y) const { return bits + y * stride; }

    QRgb* bits;
    qsizetype stride;
    long long width, height;
};

/// Fills the part of r inside the image.
void fillClipped(const Canvas& canvas, const PixelRect& r, QRgb color) {
    const long long left = std::max(0LL, r.x);
    const long long top = std::max(0LL, r.y);
    const long long right = std::min(canvas.width, r.x + r.width);
    const long long bottom = std::min(canvas.height, r.y + r.height);
    if (left >= right || top >= bottom) return;
    fillBlock(canvas.row(top) + left, canvas.stride, bottom - top, right - left, color);
}

/// A size by size block of device pixels from (x, y), clipped.
void setBlock(const Canvas& canvas, long long x, long long y, long long size, QRgb color) {
    if (size == 1) {
        if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) canvas.row(y)[x] = color;
        return;
    }
    fillClipped(canvas, {x, y, size, size}, color);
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
void stepLine(const Canvas& canvas, long long a0, long long b0, long long a1, long long b1, long long low,
              long long high, bool aIsX, long long size, QRgb color) {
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
        aIsX ? setBlock(canvas, first, b0, size, color) : setBlock(canvas, b0, first, size, color);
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
        aIsX ? setBlock(canvas, a, b, size, color) : setBlock(canvas, b, a, size, color);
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
void paintRun(const Canvas& canvas, long long y, long long left, long long right, long long boxX, long long boxY,
              const gplatform::ArcSector* sector, QRgb color) {
    left = std::max(left, 0LL);
    right = std::min(right, canvas.width - 1);
    if (left > right) return;
    QRgb* const line = canvas.row(y);
    if (sector == nullptr) {
        fillPixels(line + left, right - left + 1, color);
        return;
    }
    sector->forEachRun(y - boxY, left - boxX, right - boxX, [&](long long first, long long last) {
        fillPixels(line + boxX + first, last - first + 1, color);
    });
}

/// The oval's span in each row from first to last, ovalSpan of each computed once.
void ovalSpans(long long width, long long height, long long first, long long last,
               std::vector<gplatform::OvalSpan>& spans) {
    spans.resize(static_cast<size_t>(last - first + 1));
    for (long long row = first; row <= last; row++) {
        // The oval is symmetric about its middle row.
        const long long mirror = height - 1 - row;
        spans[static_cast<size_t>(row - first)] = mirror < row && mirror >= first
                                                      ? spans[static_cast<size_t>(mirror - first)]
                                                      : gplatform::ovalSpan(width, height, row);
    }
}

/// The oval inscribed in the device rectangle r, filled or as an outline
/// thickness pixels wide, limited to sector when given.
void paintOval(QImage* image, const PixelRect& r, long long thickness, int rgb, bool outline,
               const gplatform::ArcSector* sector) {
    if (image == nullptr || isEmpty(r)) return;
    const Canvas canvas(*image);
    const QRgb color = opaque(rgb);
    const long long first = std::max(0LL, -r.y);
    const long long last = std::min(r.height - 1, canvas.height - 1 - r.y);
    if (first > last) return;
    // Rows first - thickness to last + thickness: an outline looks that far up and down.
    const long long reach = outline ? thickness : 0;
    thread_local std::vector<gplatform::OvalSpan> spans;
    ovalSpans(r.width, r.height, first - reach, last + reach, spans);
    const auto spanOf = [&](long long row) { return spans[static_cast<size_t>(row - first + reach)]; };
    for (long long row = first; row <= last; row++) {
        const gplatform::OvalSpan span = spanOf(row);
        const long long y = r.y + row;
        if (!outline) {
            paintRun(canvas, y, r.x + span.left, r.x + span.right, r.x, r.y, sector, color);
            continue;
        }
        // Interior pixels have the pixels up to thickness away on all four
        // sides in the oval; the oval is convex, so the farthest ones decide.
        const gplatform::OvalSpan above = spanOf(row - thickness);
        const gplatform::OvalSpan below = spanOf(row + thickness);
        const long long innerLeft = std::max({above.left, below.left, span.left + thickness});
        const long long innerRight = std::min({above.right, below.right, span.right - thickness});
        if (innerLeft > innerRight) {
            paintRun(canvas, y, r.x + span.left, r.x + span.right, r.x, r.y, sector, color);
        } else {
            paintRun(canvas, y, r.x + span.left, r.x + innerLeft - 1, r.x, r.y, sector, color);
            paintRun(canvas, y, r.x + innerRight + 1, r.x + span.right, r.x, r.y, sector, color);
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

/// The column ranges of one row, as a stretch of spans.
struct Row {
    const Interval* begin;
    const Interval* end;
};

/// Paints the pixels of row here that have a 4-neighbour outside the area,
/// given the ranges of the rows above and below.
void paintBorderRow(QRgb* line, long long width, Row here, Row above, Row below, QRgb color) {
    const auto paint = [&](long long from, long long to) {
        from = std::max(from, 0LL);
        to = std::min(to, width - 1);
        if (from <= to) fillPixels(line + from, to - from + 1, color);
    };
    for (const Interval* s = here.begin; s != here.end; ++s) {
        // Inside pixels: columns low..high whose pixels above and below are in the area.
        const long long low = s->first + 1, high = s->second - 1;
        while (above.begin != above.end && above.begin->second < low) ++above.begin;
        while (below.begin != below.end && below.begin->second < low) ++below.begin;
        long long from = s->first;
        const Interval* a = above.begin;
        const Interval* b = below.begin;
        while (a != above.end && b != below.end && a->first <= high && b->first <= high) {
            const long long left = std::max({low, a->first, b->first});
            const long long right = std::min({high, a->second, b->second});
            if (left <= right) {
                paint(from, left - 1);
                from = right + 1;
            }
            if (a->second < b->second) {
                ++a;
            } else {
                ++b;
            }
        }
        paint(from, s->second);
    }
}

/// The corners on the image's device pixels; false when one lies too far
/// off for exact integer crossings.
bool deviceCorners(const QImage& image, const std::vector<PixelPoint>& points,
                   std::vector<std::pair<long long, long long>>& corners) {
    const DeviceScale scale(image);
    corners.clear();
    for (const PixelPoint& p : points) {
        const long long x = scale.at(p.x), y = scale.at(p.y);
        if (std::llabs(x) > kDirectLimit || std::llabs(y) > kDirectLimit) return false;
        corners.emplace_back(x, y);
    }
    return true;
}

void fillRegion(QImage& image, const QRegion& region, int rgb) {
    const Canvas canvas(image);
    const QRgb color = opaque(rgb);
    for (const QRect& r : region) fillClipped(canvas, {r.x(), r.y(), r.width(), r.height()}, color);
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
    const QRgb color = opaque(rgb);
    if (std::llabs(x1 - x0) >= std::llabs(y1 - y0)) {
        stepLine(Canvas(*image), x0, y0, x1, y1, 0, image->width(), true, scale.thickness, color);
    } else {
        stepLine(Canvas(*image), y0, x0, y1, x1, 0, image->height(), false, scale.thickness, color);
    }
}

void frameRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr || isEmpty(r)) return;
    const DeviceScale scale(*image);
    const Canvas canvas(*image);
    const QRgb color = opaque(rgb);
    fillClipped(canvas, scale.rect({r.x, r.y, r.width, 1}), color);
    fillClipped(canvas, scale.rect({r.x, r.y + r.height - 1, r.width, 1}), color);
    fillClipped(canvas, scale.rect({r.x, r.y, 1, r.height}), color);
    fillClipped(canvas, scale.rect({r.x + r.width - 1, r.y, 1, r.height}), color);
}

void fillRect(const PixelRect& r, int rgb) {
    QImage* image = targetImage();
    if (image != nullptr && !isEmpty(r)) fillClipped(Canvas(*image), DeviceScale(*image).rect(r), opaque(rgb));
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
    const QRgb color = opaque(rgb);
    const Canvas canvas(*image);
    // Scratch space kept between calls: outlines are drawn often.
    thread_local std::vector<std::pair<long long, long long>> corners;
    thread_local Intervals previous, current, following;
    thread_local gplatform::PolygonRows rows;
    if (deviceCorners(*image, points, corners)) {
        rows.reset(corners);
        const long long top = std::max(rows.top(), 0LL), bottom = std::min(rows.bottom(), canvas.height - 1);
        if (top > bottom) return;
        rows.row(top - 1, previous);
        rows.row(top, current);
        const auto rowOf = [](const Intervals& v) { return Row{v.data(), v.data() + v.size()}; };
        for (long long y = top; y <= bottom; y++) {
            rows.row(y + 1, following);
            paintBorderRow(canvas.row(y), canvas.width, rowOf(current), rowOf(previous), rowOf(following), color);
            std::swap(previous, current);
            std::swap(current, following);
        }
        return;
    }
    thread_local std::vector<Band> bands;
    thread_local Intervals spans;
    bandsOf(enclosedRegion(*image, points), bands, spans);
    const Row none{nullptr, nullptr};
    const auto rowOf = [&](const Band& band) { return Row{spans.data() + band.first, spans.data() + band.last}; };
    for (size_t b = 0; b < bands.size(); b++) {
        const Band& band = bands[b];
        const Row here = rowOf(band);
        const Row above = b > 0 && bands[b - 1].bottom == band.top - 1 ? rowOf(bands[b - 1]) : none;
        const Row below = b + 1 < bands.size() && bands[b + 1].top == band.bottom + 1 ? rowOf(bands[b + 1]) : none;
        const long long top = std::max<long long>(band.top, 0);
        const long long bottom = std::min<long long>(band.bottom, canvas.height - 1);
        for (long long y = top; y <= bottom; y++) {
            paintBorderRow(canvas.row(y), canvas.width, here, y > band.top ? here : above,
                           y < band.bottom ? here : below, color);
        }
    }
}

void fillPolygon(const std::vector<PixelPoint>& points, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    thread_local std::vector<std::pair<long long, long long>> corners;
    thread_local gplatform::PolygonSpans spans;
    const Canvas canvas(*image);
    if (!deviceCorners(*image, points, corners) || !spans.reset(corners, 0, canvas.height)) {
        fillRegion(*image, enclosedRegion(*image, points), rgb);
        return;
    }
    const QRgb color = opaque(rgb);
    spans.each([&](long long y, long long left, long long right) {
        left = std::max(left, 0LL);
        right = std::min(right, canvas.width);
        if (left < right) fillPixels(canvas.row(y) + left, right - left, color);
    });
}

}  // namespace gbackend
