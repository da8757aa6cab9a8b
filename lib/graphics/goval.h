#ifndef TARVO_GRAPHICS_GOVAL_H
#define TARVO_GRAPHICS_GOVAL_H

/// Which pixels ovals and arcs cover, in the box of width by height pixels
/// that holds them. A pixel belongs to the filled oval when its centre lies
/// inside the ellipse that touches the box's four sides, or when it lies on
/// the middle row(s) or column(s), so every row and column of the box is
/// reached. The shape is mirror-symmetric in both axes. The outline is the
/// set of filled pixels with a 4-neighbour outside the oval.
#include <algorithm>
#include <utility>

namespace gplatform {

/// Columns left..right of one row inside the box; empty when left > right.
struct OvalSpan {
    long long left, right;
};

/// The filled oval's columns in row (0 = the box's top row).
OvalSpan ovalSpan(long long width, long long height, long long row);

/// Tests pixels of the box against a sector of the oval: degrees counter-
/// clockwise from 3 o'clock, measured against the box (45 runs to its corner).
class ArcSector {
public:
    /// The sector from start sweeping sweep degrees (negative: clockwise).
    ArcSector(long long width, long long height, int startDegrees, int sweepDegrees);
    /// Whether the centre of pixel (column, row) lies in the sector; the centre of the box counts as inside.
    bool contains(long long column, long long row) const;
    /// Calls run(first, last) for each stretch of columns first..last of
    /// left..right in row whose pixels lie in the sector, left to right.
    template <typename Run>
    void forEachRun(long long row, long long left, long long right, Run run) const;
    /// Whether the sector is the whole oval.
    bool whole() const { return full; }
    /// Whether the sector holds no pixel (a sweep of 0).
    bool none() const { return empty; }

private:
    /// Columns first..last of left..right in row where the pixel lies on the
    /// inner side of the start ray (or of the end ray); empty when first > last.
    void sideColumns(bool ofStart, long long row, long long left, long long right, long long& first,
                     long long& last) const;
    /// The doubled pixel direction, box scaled to a square, y upwards.
    double directionX(long long column) const { return (2.0 * static_cast<double>(column) + 1 - width) * height; }
    double directionY(long long row) const { return -(2.0 * static_cast<double>(row) + 1 - height) * width; }
    /// Whether the direction lies counter-clockwise of the start ray (ofStart) or clockwise of the end ray.
    bool inside(bool ofStart, double px, double py) const {
        return ofStart ? startX * py - startY * px >= 0 : px * endY - py * endX >= 0;
    }

    double width, height;
    double startX, startY, endX, endY;
    bool full;
    bool empty;  // no sweep at all
    bool wide;   // more than half a turn
};

template <typename Run>
void ArcSector::forEachRun(long long row, long long left, long long right, Run run) const {
    if (left > right || empty) return;
    if (full) {
        run(left, right);
        return;
    }
    // Along a row each side of a ray is a stretch at one end (its test is
    // monotonic in the column): the sector is their overlap, or when wide their union.
    long long startFirst, startLast, endFirst, endLast;
    sideColumns(true, row, left, right, startFirst, startLast);
    sideColumns(false, row, left, right, endFirst, endLast);
    if (!wide) {
        const long long first = std::max(startFirst, endFirst), last = std::min(startLast, endLast);
        if (first <= last) run(first, last);
        return;
    }
    if (startFirst > startLast) {
        if (endFirst <= endLast) run(endFirst, endLast);
        return;
    }
    if (endFirst > endLast) {
        run(startFirst, startLast);
        return;
    }
    if (startFirst > endFirst) {
        std::swap(startFirst, endFirst);
        std::swap(startLast, endLast);
    }
    if (endFirst <= startLast + 1) {
        run(startFirst, std::max(startLast, endLast));
    } else {
        run(startFirst, startLast);
        run(endFirst, endLast);
    }
}

}  // namespace gplatform

#endif
