// The pixels of ovals and arc sectors, computed exactly in integers.
#include "goval.h"

#include <cmath>
#include <cstdlib>

namespace gplatform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The half-width, in doubled coordinates, of the filled oval's row at doubled
// height y: the largest X with X * X * h2 <= w2 * (h2 - y * y), computed in
// Wide, which must hold that product.
template <typename Wide>
long long ovalHalfWidth(long long width, long long height, long long y) {
    const Wide w2 = static_cast<Wide>(width) * static_cast<Wide>(width);
    const Wide h2 = static_cast<Wide>(height) * static_cast<Wide>(height);
    const Wide limit = w2 * (h2 - static_cast<Wide>(y) * static_cast<Wide>(y));  // X * X * h2 <= limit
    long long x = static_cast<long long>(std::sqrt(static_cast<double>(limit) / static_cast<double>(h2)));
    while (static_cast<Wide>(x + 1) * static_cast<Wide>(x + 1) * h2 <= limit) x++;
    while (x > 0 && static_cast<Wide>(x) * static_cast<Wide>(x) * h2 > limit) x--;
    return x;
}

}  // namespace

OvalSpan ovalSpan(long long width, long long height, long long row) {
    if (width <= 0 || height <= 0 || row < 0 || row >= height) return {0, -1};
    // Doubled coordinates from the box centre: X = 2 * column + 1 - width.
    const long long y = 2 * row + 1 - height;
    if (std::llabs(y) <= 1) return {0, width - 1};
    // Up to 2^15 on a side every product fits in 64 bits.
    constexpr long long kNarrow = 1 << 15;
    long long x = width <= kNarrow && height <= kNarrow ? ovalHalfWidth<long long>(width, height, y)
                                                        : ovalHalfWidth<__int128>(width, height, y);
    const long long parity = (width - 1) % 2;
    if ((x - parity) % 2 != 0) x--;
    if (x < parity) x = parity;  // the middle column(s) always
    const long long left = (width - 1 - x) / 2;
    return {left, width - 1 - left};
}

namespace {

/// Cosine and sine of whole degrees, exact at the quarter turns.
void direction(int degrees, double& x, double& y) {
    const int d = ((degrees % 360) + 360) % 360;
    switch (d) {
    case 0: x = 1, y = 0; return;
    case 90: x = 0, y = 1; return;
    case 180: x = -1, y = 0; return;
    case 270: x = 0, y = -1; return;
    default: break;
    }
    const double radians = d * kPi / 180;
    x = std::cos(radians);
    y = std::sin(radians);
}

}  // namespace

ArcSector::ArcSector(long long boxWidth, long long boxHeight, int startDegrees, int sweepDegrees)
    : width(static_cast<double>(boxWidth)), height(static_cast<double>(boxHeight)) {
    full = sweepDegrees >= 360 || sweepDegrees <= -360;
    empty = sweepDegrees == 0;
    const int low = sweepDegrees >= 0 ? startDegrees : startDegrees + sweepDegrees;
    const int extent = std::abs(sweepDegrees);
    wide = extent > 180;
    direction(low, startX, startY);
    direction(low + extent, endX, endY);
}

bool ArcSector::contains(long long column, long long row) const {
    if (full) return true;
    if (empty) return false;
    // The centre of the box (direction 0, 0) passes both tests.
    const double px = directionX(column), py = directionY(row);
    const bool afterStart = inside(true, px, py), beforeEnd = inside(false, px, py);
    return wide ? afterStart || beforeEnd : afterStart && beforeEnd;
}

void ArcSector::sideColumns(bool ofStart, long long row, long long left, long long right, long long& first,
                            long long& last) const {
    const double py = directionY(row);
    const auto holds = [&](long long column) { return inside(ofStart, directionX(column), py); };
    const bool atLeft = holds(left), atRight = holds(right);
    first = left;
    last = right;
    if (atLeft == atRight) {
        if (!atLeft) last = left - 1;
        return;
    }
    // The test changes once between left and right: after low, the last
    // column where it holds as at left. Start where the ray crosses the row.
    const double rayX = ofStart ? startX : endX, rayY = ofStart ? startY : endY;
    const double crossing = (py * rayX / rayY / height + width - 1) / 2;
    long long low = left, high = right;  // holds(low) == atLeft, holds(high) == atRight
    if (std::fabs(crossing) < 1e18) {
        long long guess = std::max(left, std::min(right - 1, static_cast<long long>(std::floor(crossing))));
        // A few steps from the guess; the rounding of the crossing is off by a column or so.
        for (int step = 0; step < 4 && high - low > 1; step++) {
            if (holds(guess) == atLeft) {
                low = guess;
                guess++;
            } else {
                high = guess;
                guess--;
            }
            if (guess <= low || guess >= high) break;
        }
    }
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        (holds(middle) == atLeft ? low : high) = middle;
    }
    if (atLeft) {
        last = low;
    } else {
        first = high;
    }
}

}  // namespace gplatform
