#ifndef TARVO_GRAPHICS_GOVAL_H
#define TARVO_GRAPHICS_GOVAL_H

/// Which pixels ovals and arcs cover, in the box of width by height pixels
/// that holds them. A pixel belongs to the filled oval when its centre lies
/// inside the ellipse that touches the box's four sides, or when it lies on
/// the middle row(s) or column(s), so every row and column of the box is
/// reached. The shape is mirror-symmetric in both axes. The outline is the
/// set of filled pixels with a 4-neighbour outside the oval.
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
    /// Whether the sector is the whole oval.
    bool whole() const { return full; }
    /// Whether the sector holds no pixel (a sweep of 0).
    bool none() const { return empty; }

private:
    double width, height;
    double startX, startY, endX, endY;
    bool full;
    bool empty;  // no sweep at all
    bool wide;  // more than half a turn
};

}  // namespace gplatform

#endif
