// Even-odd polygon rows, stepping each edge's crossing by whole rows.
#include "gpolygon.h"

#include <algorithm>
#include <climits>

namespace gplatform {

namespace {

long long floorQuotient(long long a, long long b) {
    long long q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) q--;
    return q;
}

constexpr long long kOne = 1LL << 32;         // 1 in 32.32 fixed point
constexpr long long kGatherBudget = 1 << 14;  // crossings gathered at once, a few rows' worth at the least

inline void order(int& a, int& b) {
    const int low = std::min(a, b), high = std::max(a, b);
    a = low;
    b = high;
}

/// Sorts the n crossings from c: rows mostly hold two or four.
void sortCrossings(int* c, int n) {
    if (n == 2) {
        order(c[0], c[1]);
    } else if (n == 4) {
        // Five exchanges sort any four, with nothing to guess where edges cross.
        order(c[0], c[1]);
        order(c[2], c[3]);
        order(c[0], c[2]);
        order(c[1], c[3]);
        order(c[1], c[2]);
    } else if (n > 32) {
        std::sort(c, c + n);
    } else {
        for (int k = 1; k < n; k++) {
            const int x = c[k];
            int j = k;
            for (; j > 0 && c[j - 1] > x; j--) c[j] = c[j - 1];
            c[j] = x;
        }
    }
}

}  // namespace

PolygonRows::PolygonRows(const std::vector<std::pair<long long, long long>>& corners) { reset(corners); }

void PolygonRows::reset(const std::vector<std::pair<long long, long long>>& corners) {
    edges.clear();
    active.clear();
    next = 0;
    first = LLONG_MAX;
    last = LLONG_MIN;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; i++) {
        auto a = corners[i], b = corners[(i + 1) % n];
        if (a.second == b.second) continue;
        if (a.second > b.second) std::swap(a, b);
        Edge e{};
        e.top = a.second;
        e.bottom = b.second;
        e.x0 = a.first;
        e.y0 = a.second;
        e.dx = b.first - a.first;
        e.dy = b.second - a.second;
        e.step = floorQuotient(e.dx, e.dy);
        e.stepError = e.dx - e.step * e.dy;  // in [0, dy)
        e.at = LLONG_MIN;
        edges.push_back(e);
        first = std::min(first, e.top);
        last = std::max(last, e.bottom - 1);
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
}

void PolygonRows::row(long long y, std::vector<std::pair<long long, long long>>& columns) {
    columns.clear();
    while (next < edges.size() && edges[next].top <= y) active.push_back(next++);
    crossings.clear();
    size_t kept = 0;
    for (size_t k = 0; k < active.size(); k++) {
        Edge& e = edges[active[k]];
        if (e.bottom <= y) continue;
        active[kept++] = active[k];
        if (e.at == y - 1) {
            // One row down: x grows by dx / dy, the excess kept in error;
            // without a branch, which slopes would make unpredictable.
            e.error -= e.stepError;
            const long long carry = -static_cast<long long>(e.error < 0);  // all ones or zero
            e.error += carry & e.dy;
            e.x += e.step - carry;
        } else {
            const long long numerator = (y - e.y0) * e.dx;
            const long long q = -floorQuotient(-numerator, e.dy);  // ceiling
            e.x = e.x0 + q;
            e.error = q * e.dy - numerator;
        }
        e.at = y;
        crossings.push_back(e.x);
    }
    active.resize(kept);
    // Few crossings, often in order from the row before: sorted by insertion.
    if (crossings.size() > 32) std::sort(crossings.begin(), crossings.end());
    for (size_t k = 1; k < crossings.size(); k++) {
        const long long x = crossings[k];
        size_t j = k;
        for (; j > 0 && crossings[j - 1] > x; j--) crossings[j] = crossings[j - 1];
        crossings[j] = x;
    }
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        if (crossings[k] >= crossings[k + 1]) continue;
        if (!columns.empty() && columns.back().second + 1 == crossings[k]) {
            columns.back().second = crossings[k + 1] - 1;  // touching stretches are one
        } else {
            columns.emplace_back(crossings[k], crossings[k + 1] - 1);
        }
    }
}

bool PolygonSpans::reset(const std::vector<std::pair<long long, long long>>& corners, long long from, long long to) {
    edges.clear();
    active.clear();
    top = 0;
    const auto beyond = [](long long v) { return v < -kLimit || v > kLimit; };
    for (const auto& corner : corners) {
        if (beyond(corner.first) || beyond(corner.second)) return false;
    }
    // Crossings and rows are counted in int.
    if (corners.size() > static_cast<size_t>(INT_MAX / 2)) return false;
    long long bandTop = LLONG_MAX, bandEnd = LLONG_MIN;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; i++) {
        auto a = corners[i], b = corners[(i + 1) % n];
        if (a.second == b.second) continue;
        if (a.second > b.second) std::swap(a, b);
        const long long first = std::max(a.second, from), end = std::min(b.second, to);
        if (first >= end) continue;
        const long long dx = b.first - a.first, dy = b.second - a.second;
        // x at the first row, exactly: a.first + ((first - a.second) * dx) / dy. Stepping
        // by the slope rounded down then drifts below it by less than dy / 2^32 of a
        // pixel in dy rows, less than the 1 / dy by which a crossing misses a whole pixel.
        const long long numerator = (first - a.second) * dx;
        const long long q = floorQuotient(numerator, dy);
        const long long x = (a.first + q) * kOne + (numerator - q * dy) * kOne / dy + (kOne - 1);
        edges.push_back({x, floorQuotient(dx * kOne, dy), static_cast<int>(first), static_cast<int>(end)});
        bandTop = std::min(bandTop, first);
        bandEnd = std::max(bandEnd, end);
    }
    if (edges.empty()) return true;
    top = bandTop;
    active.assign(static_cast<size_t>(bandEnd - bandTop) + 1, 0);
    for (Edge& e : edges) {
        e.row -= static_cast<int>(bandTop);
        e.end -= static_cast<int>(bandTop);
        active[e.row]++;
        active[e.end]--;
    }
    for (size_t r = 1; r < active.size(); r++) active[r] += active[r - 1];
    active.pop_back();
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.row < q.row; });
    return true;
}

int PolygonSpans::gather(int from) {
    const int rows = static_cast<int>(active.size());
    int to = from;
    long long total = 0;
    do total += active[to++];
    while (to < rows && total + active[to] <= kGatherBudget);
    // ends[r + 1] starts at row r's first slot and is moved on as it fills,
    // so that it ends at row r + 1's.
    ends.assign(static_cast<size_t>(to - from) + 1, 0);
    int sum = 0;
    for (int r = from; r < to; r++) {
        ends[r - from + 1] = sum;
        sum += active[r];
    }
    crossings.resize(static_cast<size_t>(sum));
    int* const slots = crossings.data();
    for (const Edge& e : edges) {
        if (e.row >= to) break;
        if (e.end <= from) continue;
        const int first = std::max(e.row, from), last = std::min(e.end, to);
        long long x = e.x + static_cast<long long>(first - e.row) * e.slope;
        int* next = ends.data() + (first - from) + 1;
        for (int r = first; r < last; r++, next++) {
            slots[(*next)++] = static_cast<int>(x >> 32);
            x += e.slope;
        }
    }
    for (int r = 0; r < to - from; r++) sortCrossings(slots + ends[r], ends[r + 1] - ends[r]);
    return to;
}

}  // namespace gplatform
