/*
 * Checks degree conversion, trigonometry in degrees, and the angle and length of vectors. Results
 * that must be exact are compared with EXPECT_EQ, others within a few units in the last place or a
 * stated tolerance. Edge cases cover signed zeros, NaN, tiny values and overflow.
 */
#include "gmath.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const double PI = 3.141592653589793;
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(GMath, DegreeConversionsAreExactAtHalfTurns) {
    EXPECT_EQ(toDegrees(PI), 180);
    EXPECT_EQ(toRadians(180), PI);
    EXPECT_EQ(toDegrees(0), 0);
    EXPECT_EQ(toRadians(-90), -PI / 2);
    EXPECT_EQ(toDegrees(PI / 2), 90);
}

TEST(GMath, DegreeConversionsGiveTheKnownValues) {
    // The true values, rounded to doubles.
    const struct {
        double value, degrees, radians;
    } cases[] = {
        {1, 57.29577951308232, 0.017453292519943295},
        {0.1, 5.729577951308232, 0.0017453292519943296},
        {-7.25, -415.3944014698468, -0.1265363707695889},
        {33.3, 1907.9494577856412, 0.5811946409141118},
    };
    for (const auto& c : cases) {
        // Allows four units in the last place, so the order of the multiplication and division may
        // cost a rounding but no more.
        EXPECT_DOUBLE_EQ(toDegrees(c.value), c.degrees) << c.value;
        EXPECT_DOUBLE_EQ(toRadians(c.value), c.radians) << c.value;
    }
    // Subnormal: multiplying first keeps the digits that dividing first would lose.
    EXPECT_NEAR(toDegrees(1e-310), 5.729577951308214e-309, 5e-323);
    // Multiplying first overflows where dividing first would not.
    EXPECT_TRUE(std::isinf(toDegrees(1e306)));
    // Here the product stays in range: 1e306 times pi is about 3.1e306, whereas 1e306 times 180
    // passes the largest double, about 1.798e308.
    EXPECT_DOUBLE_EQ(toRadians(1e306), 1.7453292519943295e+304);
}

TEST(GMath, TrigonometryTakesDegrees) {
    const struct {
        double degrees, sine, cosine, tangent;
    } cases[] = {
        {0, 0, 1, 0},  {30, 0.5, std::sqrt(3.0) / 2, 1 / std::sqrt(3.0)}, {45, std::sqrt(0.5), std::sqrt(0.5), 1},
        {90, 1, 0, 0}, {-60, -std::sqrt(3.0) / 2, 0.5, -std::sqrt(3.0)},  {270, -1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sinDegrees(c.degrees), c.sine, 1e-12) << c.degrees;
        EXPECT_NEAR(cosDegrees(c.degrees), c.cosine, 1e-12) << c.degrees;
        // The tangent has no finite value at these angles, so the 0 in their rows is a filler and
        // is not checked.
        if (c.degrees != 90 && c.degrees != 270) {
            EXPECT_NEAR(tanDegrees(c.degrees), c.tangent, 1e-12) << c.degrees;
        }
    }
    // Pi is rounded to a double, so the sine of a half turn is its tiny rounding error, not zero.
    EXPECT_NE(sinDegrees(180), 0);
    EXPECT_NEAR(sinDegrees(180), 1.2246e-16, 1e-20);
    EXPECT_GT(std::fabs(tanDegrees(90)), 1e15);
}

TEST(GMath, VectorAnglesRunCounterClockwiseOnScreen) {
    const struct {
        double x, y, angle;
    } cases[] = {
        {0, 0, 0},     {-0.0, -0.0, 0}, {1, 0, 0},       {0, 1, -90}, {0, -1, 90},  {1, -1, 45},
        {-1, 1, -135}, {-1, 0.0, -180}, {-1, -0.0, 180}, {5, 0.0, 0}, {5, -0.0, 0},
    };
    for (const auto& c : cases) {
        // Screen y grows downwards, so (0, 1) points down and gives -90. The sign of a zero y
        // decides between -180 and 180 when x is negative.
        EXPECT_DOUBLE_EQ(vectorAngle(c.x, c.y), c.angle) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(vectorAngle(GPoint(c.x, c.y)), c.angle) << c.x << ", " << c.y;
    }
    EXPECT_NEAR(vectorAngle(3, 4), -53.13010235415598, 1e-12);
    // NaN must come through instead of turning into an angle.
    EXPECT_TRUE(std::isnan(vectorAngle(NaN, 0)));
}

TEST(GMath, VectorDistancesAreEuclidean) {
    EXPECT_EQ(vectorDistance(3, 4), 5);
    EXPECT_EQ(vectorDistance(-3, -4), 5);
    EXPECT_EQ(vectorDistance(0, 0), 0);
    EXPECT_EQ(vectorDistance(GPoint(5, 12)), 13);
    EXPECT_DOUBLE_EQ(vectorDistance(0.1, 0.2), 0.22360679774997896);
    // The squares are not guarded against overflow.
    EXPECT_TRUE(std::isinf(vectorDistance(1e200, 1e200)));
}

}  // namespace
