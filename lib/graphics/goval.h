#ifndef TARVO_GRAPHICS_GOVAL_H
#define TARVO_GRAPHICS_GOVAL_H

/// Which pixels ovals and arcs cover, in the box of width by height pixels
/// that holds them. A pixel belongs to the filled oval when its centre lies
/// inside the ellipse that touches the box's four sides, or when it lies on
/// the middle row(s) or column(s), so every row and column of the box is
/// reached. The shape is mirror-symmetric in both axes. The outline is the
/// set of filled pixels with a 4-neighbour outside the oval.
#include <algorithm>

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
    friend int sectorCuts(const ArcSector&, long long, long long, long long, long long[]);
    double width, height;
    double startX, startY, endX, endY;
    bool full;
    bool empty;  // no sweep at all
    bool wide;   // more than half a turn
};

/// Columns where membership may change along a row: around the crossings of
/// the two boundary rays and around the centre column; at most kMaxCuts.
constexpr int kMaxCuts = 12;
int sectorCuts(const ArcSector& sector, long long width, long long height, long long row, long long cuts[kMaxCuts]);

template <typename Run>
void ArcSector::forEachRun(long long row, long long left, long long right, Run run) const {
    if (left > right || empty) return;
    if (full) {
        run(left, right);
        return;
    }
    // Short stretches, such as those of an outline, are tested pixel by pixel.
    constexpr long long kShort = 12;
    if (right - left < kShort) {
        long long runStart = -1;
        for (long long x = left; x <= right; x++) {
            const bool inside = contains(x, row);
            if (inside && runStart < 0) runStart = x;
            if (!inside && runStart >= 0) {
                run(runStart, x - 1);
                runStart = -1;
            }
        }
        if (runStart >= 0) run(runStart, right);
        return;
    }
    long long cuts[kMaxCuts];
    const int n = sectorCuts(*this, static_cast<long long>(width), static_cast<long long>(height), row, cuts);
    // Between cuts membership is the same for every pixel: test one of each
    // stretch, and the cut columns one by one.
    long long runStart = -1;
    long long x = left;
    int next = 0;
    while (x <= right) {
        while (next < n && cuts[next] < x) next++;
        const bool isCut = next < n && cuts[next] == x;
        const long long last = isCut ? x : (next < n ? std::min(right, cuts[next] - 1) : right);
        const bool inside = contains(isCut ? x : (x + last) / 2, row);
        if (inside && runStart < 0) runStart = x;
        if (!inside && runStart >= 0) {
            run(runStart, x - 1);
            runStart = -1;
        }
        x = last + 1;
    }
    if (runStart >= 0) run(runStart, right);
}

}  // namespace gplatform

#endif
