// Coordinates to whole pixels: nearest integer, halves upwards, NaN to 0,
// huge values clamped to the int range.
#include "gplatformstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

int Main() { return 0; }

// A half goes towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2, where
// std::lround would give -3.
TEST(PixelRounding, HalvesGoUpAndTheRangeIsClamped) {
    const struct {
        double value;
        long long pixel;
    } cases[] = {
        {0, 0},
        {-0.0, 0},
        {0.49999, 0},
        {0.5, 1},
        {2.5, 3},
        {-0.5, 0},
        {-0.50001, -1},
        {-2.5, -2},
        {-2.6, -3},
        {-3, -3},
        {2147483646.4, 2147483646},
        {2147483646.5, 2147483647},
        {2147483647, 2147483647},
        {2147483647.5, 2147483647},
        {-2147483647.5, -2147483647},
        {-2147483648, -2147483648LL},
        {-2147483648.6, -2147483648LL},
        {1e300, 2147483647},
        {-1e300, -2147483648LL},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {-std::numeric_limits<double>::infinity(), -2147483648LL},
        {std::nan(""), 0},
    };
    // Near the upper end 2147483646.5 still rounds normally to 2147483647, and 2147483647.5 is
    // clamped to the same pixel; infinities clamp like other huge values.
    for (const auto& c : cases) EXPECT_EQ(c.pixel, gplatform::px(c.value)) << c.value;
}
