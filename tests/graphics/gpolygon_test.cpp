// The band scanner against the row-by-row one on random and awkward paths:
// the same stretches in every row, pixel for pixel, for any band of rows.
#include "gpolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corners = std::vector<std::pair<long long, long long>>;
using Stretches = std::vector<std::pair<long long, long long>>;  // inclusive
using Rows = std::map<long long, Stretches>;                     // rows with pixels only

/// Adds left..right to a row, joined to the stretch before when they touch.
void add(Stretches& row, long long left, long long right) {
    // Both ends are inclusive, so 0..2 and 3..5 touch because 2 + 1 is 3, and become 0..5.
    if (!row.empty() && row.back().second + 1 == left) {
        row.back().second = right;
    } else {
        row.emplace_back(left, right);
    }
}

// The reference result. The band excludes row to, while bottom() is itself a row to scan.
Rows rowByRow(const Corners& corners, long long from, long long to) {
    gplatform::PolygonRows rows(corners);
    Rows result;
    Stretches columns;
    for (long long y = std::max(from, rows.top()); y < to && y <= rows.bottom(); y++) {
        rows.row(y, columns);
        // Rows without pixels are left out, as in inBand, so the two maps can be compared
        // directly.
        if (!columns.empty()) result[y] = columns;
    }
    return result;
}

// Takes the scanner from the caller so that one object is reset for path after path; anything left
// over from an earlier path would show as a difference.
Rows inBand(gplatform::PolygonSpans& spans, const Corners& corners, long long from, long long to) {
    EXPECT_TRUE(spans.reset(corners, from, to));
    Rows result;
    long long lastRow = LLONG_MIN, lastRight = LLONG_MIN;
    spans.each([&](long long y, long long left, long long right) {
        EXPECT_LT(left, right);
        // Rows must ascend, and stretches in a row must run left to right. They may touch, since
        // left can equal the previous exclusive right end; add then joins them.
        EXPECT_TRUE(y > lastRow || (y == lastRow && left >= lastRight)) << "out of order at row " << y;
        lastRow = y;
        lastRight = right;
        // The callback's right end is exclusive, the stored one inclusive.
        add(result[y], left, right - 1);
    });
    return result;
}

std::string describe(const Corners& corners, long long from, long long to) {
    std::string text = "rows " + std::to_string(from) + ".." + std::to_string(to) + " of";
    for (const auto& c : corners) text += " (" + std::to_string(c.first) + "," + std::to_string(c.second) + ")";
    return text;
}

void expectSameRows(gplatform::PolygonSpans& spans, const Corners& corners, long long from, long long to) {
    const Rows want = rowByRow(corners, from, to);
    const Rows got = inBand(spans, corners, from, to);
    if (want == got) return;
    // Reports just the first row that is missing or different, with the path and band needed to
    // repeat it.
    for (const auto& row : want) {
        const auto found = got.find(row.first);
        if (found == got.end() || found->second != row.second) {
            ADD_FAILURE() << describe(corners, from, to) << ": row " << row.first << " differs";
            return;
        }
    }
    // Reached only when each wanted row matched, so the difference must be an extra row in got.
    ADD_FAILURE() << describe(corners, from, to) << ": a row that should be empty has pixels";
}

TEST(PolygonSpans, HandWorkedShapes) {
    struct Case {
        const char* name;
        Corners corners;
        long long from, to;
        Rows want;
    };
    // In the triangle the slanted edge crosses row y at column y, so row 3 covers 0..2, and row 0
    // is empty. The hole runs in the same direction as the outer square, so it stays open only
    // under the even-odd rule; the edge joining the two squares is walked twice and cancels out.
    const Case cases[] = {
        {"square", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, -5, 5, {{0, {{0, 2}}}, {1, {{0, 2}}}}},
        {"square cut to its lower row", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, 1, 5, {{1, {{0, 2}}}}},
        // Crossings at the smallest column at or right of the edge.
        {"triangle", {{0, 0}, {4, 4}, {0, 4}}, 0, 10, {{1, {{0, 0}}}, {2, {{0, 1}}}, {3, {{0, 2}}}}},
        {"square with a square hole",
         {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}},
         0,
         6,
         {{0, {{0, 5}}}, {1, {{0, 5}}}, {2, {{0, 1}, {4, 5}}}, {3, {{0, 1}, {4, 5}}}, {4, {{0, 5}}}, {5, {{0, 5}}}}},
        {"empty band", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, 2, 2, {}},
        {"no corners", {}, 0, 10, {}},
    };
    gplatform::PolygonSpans spans;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.want, inBand(spans, c.corners, c.from, c.to));
    }
}

TEST(PolygonSpans, RandomPathsMatchTheRowScannerInAnyBand) {
    // A fixed seed repeats the same paths in every run.
    std::mt19937_64 random(2024);
    const auto in = [&](long long low, long long high) {
        // Both ends are included: in(0, 2) takes the remainder by 3 and gives 0, 1 or 2.
        return low + static_cast<long long>(random() % static_cast<unsigned long long>(high - low + 1));
    };
    gplatform::PolygonSpans spans;  // one for all, as the window keeps it
    for (int round = 0; round < 3000; round++) {
        // Small crossing paths, wide ones, and ones with repeated, level and
        // collinear corners.
        const long long reach = round % 3 == 0 ? 12 : 150;
        Corners corners;
        // From 0 to 12 corners, so empty paths, single points and single lines are covered as
        // well.
        const int n = static_cast<int>(in(0, 12));
        for (int i = 0; i < n; i++) {
            if (i > 0 && round % 4 == 1 && in(0, 2) == 0) {
                // Repeats the previous corner, which makes an edge of no length; the next branch
                // keeps its row, which makes a level edge.
                corners.push_back(corners.back());
            } else if (i > 0 && round % 4 == 2 && in(0, 2) == 0) {
                corners.emplace_back(in(-reach, reach), corners.back().second);
            } else {
                corners.emplace_back(in(-reach, reach), in(-reach, reach));
            }
        }
        // Drawn independently, so from may lie at or after to; both scanners must then give no
        // rows.
        long long from = in(-reach - 5, reach + 5), to = in(-reach - 5, reach + 5);
        if (round % 5 == 0) from = -reach - 1, to = reach + 1;
        expectSameRows(spans, corners, from, to);
        // One broken path is enough to go on, and later rounds would mostly repeat the report.
        if (HasFailure()) return;
    }
}

TEST(PolygonSpans, PathsOutToTheLimitMatchTheRowScanner) {
    // The longest and steepest edges, where fixed point has the least to spare.
    constexpr long long L = gplatform::PolygonSpans::kLimit;
    std::vector<Corners> paths = {
        {{-L, -L}, {L, L}, {-L, L}},
        {{-L, -L}, {L - 1, L}, {L, -L}},
        {{L, -L}, {-L + 1, L}, {L, L}, {-L, -L + 1}},
        {{0, -L}, {1, L}, {2, -L}, {L, L}, {-L, 0}},
        {{-L, -L}, {L, -L + 1}, {-L, L}, {L, L - 1}},
    };
    std::mt19937_64 random(7);
    // Covers -L to L inclusive. The cast comes before the subtraction, which would otherwise be
    // done unsigned and wrap for negative results.
    const auto coordinate = [&] { return static_cast<long long>(random() % (2 * L + 1)) - L; };
    for (int i = 0; i < 25; i++) {
        Corners corners;
        for (int k = 0; k < 3 + i % 5; k++) corners.emplace_back(coordinate(), coordinate());
        paths.push_back(corners);
    }
    gplatform::PolygonSpans spans;
    for (const Corners& corners : paths) {
        expectSameRows(spans, corners, -L - 1, L + 1);
        // A band starting in the middle of the path, so edges that began far above must enter at
        // the right column.
        expectSameRows(spans, corners, 0, 300);
        if (HasFailure()) return;
    }
}

TEST(PolygonSpans, ManyCornersAreGatheredSomeRowsAtATime) {
    // Many crossings in a band, more than are gathered at once; and a comb
    // with more in one row than that.
    std::mt19937_64 random(11);
    Corners scattered;
    for (int i = 0; i < 3000; i++) {
        scattered.emplace_back(static_cast<long long>(random() % 2001) - 1000,
                               static_cast<long long>(random() % 301) - 150);
    }
    Corners comb;
    // Corners alternate between rows -50 and 50, so each of the 20000 edges, the closing one
    // included, crosses every row from -50 to 49.
    for (long long i = 0; i < 20000; i++) comb.emplace_back(i - 10000, i % 2 == 0 ? -50 : 50);
    gplatform::PolygonSpans spans;
    for (const Corners* corners : {&scattered, &comb}) {
        expectSameRows(spans, *corners, -200, 200);
        // Seven rows only, still with the comb's full number of crossings in each.
        expectSameRows(spans, *corners, 0, 7);
    }
}

TEST(PolygonSpans, CornersBeyondTheLimitAreRefused) {
    constexpr long long L = gplatform::PolygonSpans::kLimit;
    gplatform::PolygonSpans spans;
    // Each corner has one coordinate just past the limit on one side. LLONG_MIN is added because
    // it has no positive counterpart, so a check that negates it would overflow.
    for (const auto& far : Corners{{L + 1, 0}, {-L - 1, 0}, {0, L + 1}, {0, -L - 1}, {LLONG_MIN, 0}}) {
        // Each after a path that had rows, which must be gone.
        ASSERT_TRUE(spans.reset({{0, 0}, {10, 0}, {10, 10}}, 0, 10));
        EXPECT_FALSE(spans.reset({{0, 0}, {10, 10}, far}, 0, 10));
        bool any = false;
        // A refused reset must leave nothing to visit, neither the earlier triangle's rows nor
        // part of the new path.
        spans.each([&](long long, long long, long long) { any = true; });
        EXPECT_FALSE(any) << far.first << "," << far.second;
    }
}

}  // namespace
