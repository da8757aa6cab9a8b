// Ovals and arcs pixel by pixel against a model of the rule: a pixel is in
// the filled oval when its centre lies in the ellipse touching the box's four
// sides, or on the box's middle row(s) or column(s); the outline is the filled
// pixels with a 4-neighbour outside; an arc keeps the pixels whose centres lie
// in its sector, angles measured against the box.
#include "windowfixture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Draws ovals, arcs and lines on the program thread, then reads the buffer back and compares it
// with geometry worked out here. Box decides which pixels belong to an oval or its outline,
// inSector narrows them to an arc, and differences turns disagreements into text, so a passing
// check is an empty string. The model counts pixels from the box's own corner; differences adds
// kLeft and kTop to reach the buffer. Cases share one window, so each clears it before drawing.
constexpr int kLeft = 20;
constexpr int kTop = 20;

/// Box of w + 1 by h + 1 pixels; doubled coordinates from its centre.
struct Box {
    // Pixel counts, one more than the sizes handed to the window: w = 40 makes a width of 41.
    long long width, height;

    // Doubling keeps pixel centres whole: a width of 4 gives x = -3, -1, 1, 3 and a width of 5
    // gives -4, -2, 0, 2, 4.
    bool filled(long long i, long long j) const {
        // Must come first: outline asks about neighbours outside the box, and the middle-row rule
        // below would accept them at any distance.
        if (i < 0 || j < 0 || i >= width || j >= height) return false;
        const long long x = 2 * i + 1 - width, y = 2 * j + 1 - height;
        // Matches one middle line when the side is odd, two when even. In a 101 by 4 box pixel (0,
        // 1) has x = -100, y = -1, and 160000 + 10201 exceeds 163216, so the ellipse alone would
        // miss the left side.
        if (std::llabs(x) <= 1 || std::llabs(y) <= 1) return true;
        // The ellipse equation multiplied through by both squared sides, so no division rounds a
        // borderline pixel.
        return x * x * height * height + y * y * width * width <= width * width * height * height;
    }

    bool outline(long long i, long long j) const {
        return filled(i, j) && !(filled(i - 1, j) && filled(i + 1, j) && filled(i, j - 1) && filled(i, j + 1));
    }

    /// The pixel's angle in degrees, 0 at 3 o'clock, counter-clockwise, box scaled to a square.
    double angle(long long i, long long j) const {
        // Cross-multiplying by the other side puts the box's corners near 45 degrees whatever its
        // shape: top right in a 42 by 18 box gives 41 * 18 = 738 against 17 * 42 = 714.
        const double x = static_cast<double>(2 * i + 1 - width) * static_cast<double>(height);
        // Negated because rows grow downwards while angles grow counter-clockwise.
        const double y = -static_cast<double>(2 * j + 1 - height) * static_cast<double>(width);
        const double degrees = std::atan2(y, x) * 180 / M_PI;
        return degrees < 0 ? degrees + 360 : degrees;
    }

    // Exists only when both sides are odd. It has no angle of its own, so inSector counts it in
    // for any sweep but zero.
    bool centre(long long i, long long j) const { return 2 * i + 1 == width && 2 * j + 1 == height; }
};

/// 1 in the sector, 0 outside, -1 too close to a boundary ray to call.
int inSector(const Box& box, long long i, long long j, int start, int sweep) {
    // Tested before the centre, so an empty sweep holds no pixel at all.
    if (sweep == 0) return 0;
    if (std::abs(sweep) >= 360 || box.centre(i, j)) return 1;
    // Turns a clockwise sweep into the same sector run counter-clockwise: start 90, sweep -135
    // becomes 135 degrees from -45.
    const int low = sweep > 0 ? start : start + sweep;
    // fmod keeps the sign of its argument, so 720 is added to stay positive. With low = 350, an
    // angle of 5 gives 375, then 15 degrees along.
    const double along = std::fmod(box.angle(i, j) - low + 720.0, 360.0);
    const double extent = std::abs(sweep);
    if (std::fabs(along) < 1e-6 || std::fabs(along - 360) < 1e-6 || std::fabs(along - extent) < 1e-6) return -1;
    return along <= extent ? 1 : 0;
}

/// Every pixel around the box that differs from the model, as text; "" when none does.
template <typename Model>
std::string differences(const Box& box, Model expected) {
    std::ostringstream out;
    int shown = 0;
    // Two extra pixels on each side catch a shape that spills out of its box.
    for (long long j = -2; j < box.height + 2; j++) {
        for (long long i = -2; i < box.width + 2; i++) {
            const int want = expected(i, j);
            if (want < 0) continue;
            const bool got = bufferPixel(static_cast<int>(kLeft + i), static_cast<int>(kTop + j)) == kBlack;
            // The counter moves only on a mismatch, so the text stops after eight but is never
            // empty when something differs.
            if (got != (want == 1) && shown++ < 8) out << " (" << i << "," << j << (got ? ") set" : ") missing");
        }
    }
    return out.str();
}

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

TEST_F(WindowTest, OvalsFollowThePixelRuleForEverySize) {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 0; w <= 41; w++) {
        for (int h = 0; h <= 17; h++) sizes.emplace_back(w, h);
    }
    sizes.emplace_back(100, 3);
    sizes.emplace_back(3, 100);
    sizes.emplace_back(200, 150);
    for (const auto& [w, h] : sizes) {
        const Box box{w + 1, h + 1};
        for (bool fill : {false, true}) {
            // Copied by name because a C++17 lambda cannot capture structured bindings directly.
            onProgramThread([&, w = w, h = h] {
                gw->clear();
                if (fill) {
                    gw->fillOval(kLeft, kTop, w, h);
                } else {
                    gw->drawOval(kLeft, kTop, w, h);
                }
            });
            EXPECT_EQ("", differences(box, [&](long long i,
                                               long long j) { return fill ? box.filled(i, j) : box.outline(i, j); }))
                << (fill ? "fillOval " : "drawOval ") << sizeName(w, h);
        }
    }
}

TEST_F(WindowTest, OvalsReachEverySideAndTinyOnesCoverTheirBox) {
    const struct {
        double x, y, w, h;
        int left, top, right, bottom;  // the covered pixels, inclusive
    } cases[] = {
        {10, 10, 0, 0, 10, 10, 10, 10},     {10, 10, 1, 1, 10, 10, 11, 11}, {10, 10, 100, 3, 10, 10, 110, 13},
        {9.5, 9.6, 10, 10, 10, 10, 20, 20}, {30, 5, 31, 31, 30, 5, 61, 36},
    };
    for (const auto& c : cases) {
        onProgramThread([&] {
            gw->clear();
            gw->drawOval(c.x, c.y, c.w, c.h);
        });
        const int width = c.right - c.left + 1, height = c.bottom - c.top + 1;
        // Black in the whole window less black in the box: zero means nothing was drawn outside.
        EXPECT_EQ(0, countPixels(kBlack, 0, 0, 500, 300) - countPixels(kBlack, c.left, c.top, width, height));
        EXPECT_LT(0, countPixels(kBlack, c.left, c.top, 1, height)) << "left side of " << c.w << "x" << c.h;
        EXPECT_LT(0, countPixels(kBlack, c.right, c.top, 1, height)) << "right side";
        EXPECT_LT(0, countPixels(kBlack, c.left, c.top, width, 1)) << "top side";
        EXPECT_LT(0, countPixels(kBlack, c.left, c.bottom, width, 1)) << "bottom side";
    }
}

TEST_F(WindowTest, ArcsKeepThePixelsOfTheirSector) {
    const std::pair<int, int> boxes[] = {{40, 40}, {41, 17}, {60, 30}, {9, 9}, {1, 1}};
    // Includes sectors that cross 0 degrees, such as 350 by 20, clockwise ones, and an empty one.
    const std::pair<int, int> sectors[] = {{0, 90},  {45, 90}, {90, -135},  {200, 300},
                                           {0, 360}, {30, 0},  {-45, -270}, {350, 20}};
    for (const auto& [w, h] : boxes) {
        const Box box{w + 1, h + 1};
        for (const auto& [start, sweep] : sectors) {
            for (bool fill : {false, true}) {
                onProgramThread([&, w = w, h = h, start = start, sweep = sweep] {
                    gw->clear();
                    if (fill) {
                        gw->fillArc(kLeft, kTop, w, h, start, sweep);
                    } else {
                        gw->drawArc(kLeft, kTop, w, h, start, sweep);
                    }
                });
                EXPECT_EQ("", differences(box,
                                          [&, start = start, sweep = sweep](long long i, long long j) {
                                              // The sector cuts the oval's own outline, so drawArc
                                              // is not expected to draw the two straight sides of
                                              // the wedge.
                                              if (!(fill ? box.filled(i, j) : box.outline(i, j))) return 0;
                                              return inSector(box, i, j, start, sweep);
                                          }))
                    << (fill ? "fillArc " : "drawArc ") << sizeName(w, h) << " from " << start << " by " << sweep;
            }
        }
    }
}

TEST_F(WindowTest, LinesSetTheRoundedPointOfEveryStepAlongTheLongerAxis) {
    // Endpoints inside, on and far beyond the window, all slopes and both directions.
    const long long ends[][4] = {{10, 10, 90, 37},  {90, 37, 10, 10},     {5, 5, 7, 250},      {250, 7, 5, 5},
                                 {0, 0, 499, 299},  {3, 280, 400, 1},     {-300, 50, 800, 90}, {60, -1000, 80, 5000},
                                 {-5, -5, -1, 100}, {100, 100, 100, 100}, {20, 40, 70, 15},    {400, 10, 399, 290}};
    for (const auto& e : ends) {
        onProgramThread([&] {
            gw->clear();
            gw->drawLine(e[0], e[1], e[2], e[3]);
        });
        const bool alongX = std::llabs(e[2] - e[0]) >= std::llabs(e[3] - e[1]);
        long long a0 = alongX ? e[0] : e[1], b0 = alongX ? e[1] : e[0];
        long long a1 = alongX ? e[2] : e[3], b1 = alongX ? e[3] : e[2];
        // Ordering the ends makes a line and its reverse expect the same pixels.
        if (a0 > a1) std::swap(a0, a1), std::swap(b0, b1);
        int expected = 0;
        for (long long a = a0; a <= a1; a++) {
            const long long da = a1 - a0;
            // floor((a - a0) * db / da + 1/2)
            const long long num = 2 * (a - a0) * (b1 - b0) + da;
            // Integer division truncates towards zero, so negatives need their own floor. From
            // 20,40 to 70,15 at a = 22, num is -50 over 100: the floor is -1, giving 39, where
            // truncation would give 40.
            const long long b = da == 0 ? b0 : b0 + (num >= 0 ? num / (2 * da) : -((-num + 2 * da - 1) / (2 * da)));
            const long long x = alongX ? a : b, y = alongX ? b : a;
            if (x < 0 || y < 0 || x >= 500 || y >= 300) continue;
            expected++;
            EXPECT_EQ(kBlack, bufferPixel(static_cast<int>(x), static_cast<int>(y)))
                << "line " << e[0] << "," << e[1] << " to " << e[2] << "," << e[3] << " at " << x << "," << y;
        }
        // Each step has its own coordinate on the longer axis, so steps never share a pixel and
        // equal counts rule out stray ones.
        EXPECT_EQ(expected, countPixels(kBlack, 0, 0, 500, 300))
            << e[0] << "," << e[1] << " to " << e[2] << "," << e[3];
    }
}
