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

}  // namespace gplatform

#endif
