// The filled oval's span of each row against the rule it stands for, pixel
// by pixel: a pixel is in when its centre lies inside the ellipse that
// touches the box, or on the middle row(s) or column(s).
#include "goval.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

bool filled(long long width, long long height, long long column, long long row) {
    const __int128 x = 2 * column + 1 - width;
    const __int128 y = 2 * row + 1 - height;
    if (x * x <= 1 || y * y <= 1) return true;
    const __int128 w2 = static_cast<__int128>(width) * width;
    const __int128 h2 = static_cast<__int128>(height) * height;
    return x * x * h2 + y * y * w2 <= w2 * h2;
}

void expectRowsMatch(long long width, long long height, const std::vector<long long>& rows) {
    for (long long row : rows) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " row " << row);
        long long left = -1;
        long long right = -1;
        for (long long column = 0; column < width; column++) {
            if (!filled(width, height, column, row)) continue;
            if (left < 0) left = column;
            right = column;
        }
        gplatform::OvalSpan span = gplatform::ovalSpan(width, height, row);
        ASSERT_EQ(span.left, left);
        ASSERT_EQ(span.right, right);
    }
}

TEST(OvalSpan, EveryRowOfSmallBoxesFollowsThePixelRule) {
    for (long long width = 1; width <= 40; width++) {
        for (long long height = 1; height <= 40; height++) {
            std::vector<long long> rows;
            for (long long row = 0; row < height; row++) rows.push_back(row);
            expectRowsMatch(width, height, rows);
        }
    }
}

TEST(OvalSpan, BoxesAroundTheWideArithmeticFollowThePixelRule) {
    // Sides up to 2^15 take the narrow arithmetic, larger ones the wide.
    const std::pair<long long, long long> boxes[] = {{32768, 32768}, {32768, 32769}, {32769, 32768},
                                                     {32767, 7},     {5, 32769},     {200001, 99999}};
    for (const auto& box : boxes) {
        const long long height = box.second;
        expectRowsMatch(box.first, height, {0, 1, 2, height / 3, height / 2 - 1, height / 2, height - 2, height - 1});
    }
}

TEST(OvalSpan, RowsOutsideTheBoxAreEmpty) {
    for (long long row : {-1LL, 10LL, 11LL}) {
        gplatform::OvalSpan span = gplatform::ovalSpan(8, 10, row);
        EXPECT_GT(span.left, span.right) << row;
    }
    EXPECT_GT(gplatform::ovalSpan(0, 10, 3).left, gplatform::ovalSpan(0, 10, 3).right);
}

}  // namespace

// The runs of a row are the columns whose pixels the sector contains, left
// to right, apart and as long as they go; for sub-ranges of the row as well.
TEST(ArcSector, RunsAreExactlyThePixelsTheSectorContains) {
    const std::pair<long long, long long> boxes[] = {{1, 1}, {2, 3}, {9, 9}, {10, 7}, {41, 17}, {61, 101}};
    const int sweeps[] = {-360, -300, -181, -180, -179, -90, -1, 1, 45, 90, 179, 180, 181, 240, 359, 360};
    for (const auto& [width, height] : boxes) {
        for (int start = -90; start < 360; start += 15) {
            for (int sweep : sweeps) {
                const gplatform::ArcSector sector(width, height, start, sweep);
                for (long long row = 0; row < height; row++) {
                    for (const auto& [left, right] :
                         {std::make_pair(0LL, width - 1), std::make_pair(width / 2, width - 1),
                          std::make_pair(1LL, width / 3)}) {
                        std::vector<std::pair<long long, long long>> runs, expected;
                        sector.forEachRun(row, left, right,
                                          [&](long long first, long long last) { runs.emplace_back(first, last); });
                        for (long long column = left; column <= right; column++) {
                            if (!sector.contains(column, row)) continue;
                            if (!expected.empty() && expected.back().second == column - 1) {
                                expected.back().second = column;
                            } else {
                                expected.emplace_back(column, column);
                            }
                        }
                        ASSERT_EQ(expected, runs) << width << "x" << height << " from " << start << " by " << sweep
                                                  << ", row " << row << ", columns " << left << ".." << right;
                    }
                }
            }
        }
    }
}
