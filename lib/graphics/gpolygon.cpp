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
    // Few crossings, nearly in order from the row before: sorted by insertion.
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

}  // namespace gplatform
