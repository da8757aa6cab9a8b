/*
 * Pins down how points, dimensions and rectangles behave as values: construction, ordering,
 * hashing, text form and, for rectangles, emptiness and containment. The ordering tests send pairs
 * through compare, which evaluates all six operators, and hand the result to expectComparisons
 * together with an expected pattern. Table-driven tests label each check with the row's own
 * values, so a failure shows which row broke. NaN, infinities and negative zero appear in the
 * tables because they separate implementations that agree on ordinary numbers.
 */
#include "gtypes.h"
#include "strlib.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// NaN compares false with everything, itself included, except through !=. A row that holds it
// therefore shows which field and which operator decided the result.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

/// The six comparison results, in the order ==, !=, <, <=, >, >=.
struct Comparisons {
    // compare and the constants below fill these fields by position, so changing their order
    // silently changes what the expected rows mean.
    bool eq, ne, lt, le, gt, ge;
};

template <typename T>
Comparisons compare(const T& a, const T& b) {
    // Each operator is called on its own and none is derived from another: with NaN, a <= b is not
    // the same as !(a > b).
    return {a == b, a != b, a<b, a <= b, a> b, a >= b};
}

void expectComparisons(const Comparisons& actual, const Comparisons& expected, const std::string& label) {
    // EXPECT rather than ASSERT lets one bad row report all of its wrong operators at once.
    EXPECT_EQ(actual.eq, expected.eq) << label << " ==";
    EXPECT_EQ(actual.ne, expected.ne) << label << " !=";
    EXPECT_EQ(actual.lt, expected.lt) << label << " <";
    EXPECT_EQ(actual.le, expected.le) << label << " <=";
    EXPECT_EQ(actual.gt, expected.gt) << label << " >";
    EXPECT_EQ(actual.ge, expected.ge) << label << " >=";
}

const Comparisons LESS = {false, true, true, true, false, false};
const Comparisons EQUAL = {true, false, false, true, false, true};
const Comparisons GREATER = {false, true, false, false, true, true};
// Only != holds. This is the result when the comparison comes down to a last field that is NaN,
// even against an identical NaN.
const Comparisons UNORDERED = {false, true, false, false, false, false};

TEST(GTypes, DefaultValuesAreAllZeroAndConstructorsKeepFields) {
    EXPECT_EQ(GPoint().getX(), 0);
    EXPECT_EQ(GPoint().getY(), 0);
    EXPECT_EQ(GDimension().getWidth(), 0);
    EXPECT_EQ(GDimension().getHeight(), 0);
    GRectangle empty;
    EXPECT_EQ(empty.getX() + empty.getY() + empty.getWidth() + empty.getHeight(), 0);
    // Negative sizes must come back as given, neither clamped to zero nor turned into a rectangle
    // with a moved corner.
    GRectangle r(1.5, -2, 3, -4);
    EXPECT_EQ(r.getX(), 1.5);
    EXPECT_EQ(r.getY(), -2);
    EXPECT_EQ(r.getWidth(), 3);
    EXPECT_EQ(r.getHeight(), -4);
    EXPECT_EQ(GDimension(7, 8).getHeight(), 8);
}

// x decides when it is smaller or larger, otherwise y does. A NaN x is neither, so it falls
// through to y: (NaN, 1) against (0, 2) is less because 1 < 2. With equal y, as in (NaN, 2)
// against (0, 2), <= and >= both hold while == stays false, since == needs both fields equal.
TEST(GTypes, PointsOrderByXThenY) {
    const struct {
        GPoint a, b;
        Comparisons expected;
    } cases[] = {
        {GPoint(1, 2), GPoint(1, 3), LESS},
        {GPoint(2, 0), GPoint(1, 9), GREATER},
        {GPoint(1, 9), GPoint(2, 0), LESS},
        {GPoint(1, 2), GPoint(1, 2), EQUAL},
        {GPoint(0.0, -0.0), GPoint(-0.0, 0.0), EQUAL},
        {GPoint(-INF, 5), GPoint(INF, 0), LESS},
        {GPoint(1, NaN), GPoint(1, 2), UNORDERED},
        {GPoint(1, NaN), GPoint(1, NaN), UNORDERED},
        {GPoint(NaN, 1), GPoint(0, 2), {false, true, true, true, false, false}},
        {GPoint(NaN, 3), GPoint(0, 2), {false, true, false, false, true, true}},
        {GPoint(NaN, 2), GPoint(0, 2), {false, true, false, true, false, true}},
    };
    for (const auto& c : cases) {
        expectComparisons(compare(c.a, c.b), c.expected, c.a.toString() + " vs " + c.b.toString());
    }
}

// The same rule as for points: (NaN, 5) against (1, 4) skips the width and is greater because 5 >
// 4.
TEST(GTypes, DimensionsOrderByWidthThenHeight) {
    const struct {
        GDimension a, b;
        Comparisons expected;
    } cases[] = {
        {GDimension(3, 4), GDimension(3, 5), LESS},      {GDimension(4, 0), GDimension(3, 9), GREATER},
        {GDimension(3, 4), GDimension(3, 4), EQUAL},     {GDimension(3, NaN), GDimension(3, 4), UNORDERED},
        {GDimension(NaN, 5), GDimension(1, 4), GREATER},
    };
    for (const auto& c : cases) {
        expectComparisons(compare(c.a, c.b), c.expected, c.a.toString() + " vs " + c.b.toString());
    }
}

// Fields are compared in the order x, y, width, height, and the first one that differs wins
// however large the later ones are. In the last row both NaN fields are passed over and the equal
// heights 4 and 4 decide, so <= and >= hold without ==.
TEST(GTypes, RectanglesOrderOverAllFourFields) {
    const struct {
        GRectangle a, b;
        Comparisons expected;
    } cases[] = {
        {GRectangle(0, 0, 0, 0), GRectangle(0, 0, 0, 0), EQUAL},
        {GRectangle(1, 9, 9, 9), GRectangle(2, 0, 0, 0), LESS},
        {GRectangle(1, 2, 9, 9), GRectangle(1, 1, 0, 0), GREATER},
        {GRectangle(1, 2, 3, 9), GRectangle(1, 2, 4, 0), LESS},
        {GRectangle(1, 2, 3, 4), GRectangle(1, 2, 3, 5), LESS},
        {GRectangle(1, 2, 3, 5), GRectangle(1, 2, 3, 4), GREATER},
        {GRectangle(1, 2, 3, NaN), GRectangle(1, 2, 3, 4), UNORDERED},
        {GRectangle(1, NaN, NaN, 4), GRectangle(1, 0, 0, 4), {false, true, false, true, false, true}},
    };
    for (const auto& c : cases) {
        expectComparisons(compare(c.a, c.b), c.expected, c.a.toString() + " vs " + c.b.toString());
    }
}

// Each double counts as two 32-bit words, all words are XORed, and the sign bit of the result is
// dropped. For (1, 2) the high words 0x3FF00000 and 0x40000000 give 0x7FF00000. The words of -1
// start with 0xBFF00000, which becomes 0x3FF00000 without its top bit.
TEST(GTypes, HashCodesXorTheWordsOfTheFields) {
    EXPECT_EQ(hashCode(GPoint(0, 0)), 0);
    EXPECT_EQ(hashCode(GPoint(1, 2)), 0x7FF00000);
    EXPECT_EQ(hashCode(GPoint(-1, 0)), 0x3FF00000);
    EXPECT_EQ(hashCode(GPoint(-0.0, 0)), 0);
    // The low words count too: 0.1 is 0x3FB99999 and 0x9999999A, which XOR to 0xA6200003 and lose
    // the top bit.
    EXPECT_EQ(hashCode(GDimension(0.1, 0)), 0x26200003);
    EXPECT_EQ(hashCode(GDimension(0.1, 0.3)), 0x2AC00003);
    EXPECT_EQ(hashCode(GRectangle(1, 2, 3, 4)), 0x7FE80000);
    // Equal fields cancel in pairs, so different rectangles may share the hash 0.
    EXPECT_EQ(hashCode(GRectangle(1, 2, 1, 2)), 0);
}

TEST(GTypes, HashCodesIgnoreFieldOrderAndAreNeverNegative) {
    const double values[] = {0.1, -3.75, 1e300, -INF, NaN, 123456.789, -0.0};
    for (double a : values) {
        for (double b : values) {
            EXPECT_EQ(hashCode(GPoint(a, b)), hashCode(GPoint(b, a))) << a << " " << b;
            EXPECT_EQ(hashCode(GPoint(a, b)), hashCode(GDimension(a, b))) << a << " " << b;
            // Zero fields add nothing to an XOR, so moving a to another place must not change the
            // result.
            EXPECT_EQ(hashCode(GRectangle(a, b, 0, 0)), hashCode(GRectangle(0, b, a, 0))) << a << " " << b;
            // Here b cancels itself, and a with -a leaves only the sign bit. Without the mask the
            // int would be negative.
            EXPECT_GE(hashCode(GRectangle(a, b, b, -a)), 0) << a << " " << b;
        }
    }
}

TEST(GTypes, TextFormsWriteFieldsWithRealToString) {
    // Built with realToString, so it ties the two together; the literal rows below fix the actual
    // format, such as six significant digits for 1/3.
    EXPECT_EQ(GPoint(1, 2).toString(), "(" + realToString(1) + ", " + realToString(2) + ")");
    EXPECT_EQ(GPoint(1, 2.5).toString(), "(1, 2.5)");
    EXPECT_EQ(GPoint(1e20, -0.125).toString(), "(1E+20, -0.125)");
    EXPECT_EQ(GPoint(1.0 / 3, 0).toString(), "(0.333333, 0)");
    EXPECT_EQ(GDimension(640, 480).toString(), "(640, 480)");
    EXPECT_EQ(GRectangle(1, -2, 3.5, 4e-7).toString(), "(1, -2, 3.5, 4E-07)");
    EXPECT_EQ(GRectangle().toString(), "(0, 0, 0, 0)");
}

// Both sizes must be strictly above zero. There is no tolerance, so even 1e-300 by 1e-300 is not
// empty.
TEST(GTypes, RectanglesAreEmptyWithoutPositiveWidthAndHeight) {
    const struct {
        double width, height;
        bool empty;
    } cases[] = {
        {10, 10, false},  {0, 10, true},           {10, 0, true},     {-1, 10, true},
        {10, -0.5, true}, {1e-300, 1e-300, false}, {INF, INF, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GRectangle(5, 5, c.width, c.height).isEmpty(), c.empty) << c.width << " by " << c.height;
    }
}

// A point is inside when left <= x < left + width, and likewise for y. Neighbouring rectangles
// thus never share an edge point. Any NaN makes a comparison false and so counts as outside, which
// holds only while the test is phrased as conditions for being inside.
TEST(GTypes, ContainsTakesLeftAndTopEdgesOnly) {
    const struct {
        GRectangle rect;
        double x, y;
        bool inside;
    } cases[] = {
        {GRectangle(0, 0, 10, 10), 0, 0, true},
        {GRectangle(0, 0, 10, 10), 9.5, 9.5, true},
        {GRectangle(0, 0, 10, 10), 10, 5, false},
        {GRectangle(0, 0, 10, 10), 5, 10, false},
        {GRectangle(0, 0, 10, 10), -0.001, 5, false},
        {GRectangle(0, 0, 10, 10), 5, -0.001, false},
        {GRectangle(0, 0, 10, 10), 9.999999, 9.999999, true},
        {GRectangle(-5, -5, 2, 2), -4, -4, true},
        {GRectangle(0, 0, 0, 10), 0, 0, false},
        {GRectangle(0, 0, 10, -10), 0, -5, false},
        {GRectangle(0, 0, 10, 10), NaN, 5, false},
        {GRectangle(0, 0, 10, 10), 5, NaN, false},
        {GRectangle(0, 0, NaN, 10), 5, 5, false},
        {GRectangle(NaN, 0, 10, 10), 5, 5, false},
        {GRectangle(0, 0, INF, INF), 1e300, 1e300, true},
    };
    for (const auto& c : cases) {
        std::string label = c.rect.toString() + " at " + GPoint(c.x, c.y).toString();
        EXPECT_EQ(c.rect.contains(c.x, c.y), c.inside) << label;
        // The point overload must agree with the two-number one on every row.
        EXPECT_EQ(c.rect.contains(GPoint(c.x, c.y)), c.inside) << label;
    }
}

// Rounding of the sum is part of the behaviour. Rewriting the test as x - left < width would
// change the second case, because 1e16 - 1e16 is 0 and 0 < 1.
TEST(GTypes, ContainsComputesTheFarEdgeAsASum) {
    // 0.1 + 0.2 rounds up past 0.3, so 0.3 lies inside.
    EXPECT_TRUE(GRectangle(0.1, 0, 0.2, 1).contains(0.3, 0.5));
    // 1e16 + 1 rounds back to 1e16, so the point just right of x is not inside.
    EXPECT_FALSE(GRectangle(1e16, 0, 1, 1).contains(1e16, 0.5));
}

}  // namespace
