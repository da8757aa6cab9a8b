#ifndef TARVO_GRAPHICS_GPOLYGON_H
#define TARVO_GRAPHICS_GPOLYGON_H

/// Which pixels a closed path of whole-pixel corners encloses, row by row,
/// by the even-odd rule: row y holds the columns from each crossing to the
/// next, taken in pairs, where an edge crosses y at the smallest column at
/// or right of it; an edge covers the rows from its upper end to just above
/// its lower end, and level edges none.
#include <cstddef>
#include <utility>
#include <vector>

namespace gplatform {

class PolygonRows {
public:
    /// No path: no rows.
    PolygonRows() = default;
    /// The path through the corners (x, y), closed back to the first.
    explicit PolygonRows(const std::vector<std::pair<long long, long long>>& corners);
    /// Starts over with another path, keeping the space already taken.
    void reset(const std::vector<std::pair<long long, long long>>& corners);
    /// The rows that may hold pixels: top() up to bottom() (top() > bottom() when none).
    long long top() const { return first; }
    long long bottom() const { return last; }
    /// Moves to row y, at or below the previous one, and fills columns with
    /// its stretches (inclusive, left to right).
    void row(long long y, std::vector<std::pair<long long, long long>>& columns);

private:
    struct Edge {
        long long top, bottom;  // rows top..bottom - 1
        long long x0, y0, dx, dy;
        long long x, error;  // at row y: x = x0 + ceil((y - y0) * dx / dy), error = its excess times dy
        long long step, stepError;
        long long at;  // the row x is for
    };
    std::vector<Edge> edges;  // by top row
    std::vector<std::size_t> active;
    std::size_t next = 0;
    std::vector<long long> crossings;
    long long first = 0, last = -1;
};

/// The same stretches as PolygonRows for a band of rows at once, faster:
/// each edge is stepped down its rows in one go in fixed point (exact for
/// corners up to kLimit from the origin), its crossings kept by row.
class PolygonSpans {
public:
    /// The farthest a corner may lie from the origin on either axis.
    static constexpr long long kLimit = 32767;
    /// Takes the path through the corners, closed back to the first, for the
    /// rows from up to just above to; false, and no rows, when a corner lies
    /// beyond kLimit.
    bool reset(const std::vector<std::pair<long long, long long>>& corners, long long from, long long to);
    /// Calls span(y, left, right) for each stretch left..right - 1, row by
    /// row from the top and left to right in a row; touching stretches may
    /// come apart.
    template <class Span>
    void each(Span&& span);

private:
    struct Edge {
        long long x;      // at its first row in 32.32 fixed point, plus just under one for the ceiling
        long long slope;  // per row in 32.32, rounded down
        int row, end;     // its rows, from the band's top
    };
    /// Sorts the crossings of rows from on, as many rows as keep them few,
    /// into crossings, row r's from ends[r - from] to ends[r - from + 1];
    /// returns the row after the last.
    int gather(int from);

    std::vector<Edge> edges;  // by first row
    std::vector<int> active;  // per row of the band: how many edges cross it
    std::vector<int> ends;
    std::vector<int> crossings;
    long long top = 0;
};

template <class Span>
void PolygonSpans::each(Span&& span) {
    const int rows = static_cast<int>(active.size());
    for (int from = 0; from < rows;) {
        const int to = gather(from);
        for (int r = from; r < to; r++) {
            const int* c = crossings.data() + ends[r - from];
            const int n = ends[r - from + 1] - ends[r - from];
            for (int k = 0; k + 1 < n; k += 2) {
                if (c[k] < c[k + 1]) span(top + r, c[k], c[k + 1]);
            }
        }
        from = to;
    }
}

}  // namespace gplatform

#endif
