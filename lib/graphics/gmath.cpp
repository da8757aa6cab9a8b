/*
 * Wraps the radian-based standard functions so that callers work in degrees, and measures vectors;
 * the GPoint overloads forward to the coordinate versions.
 */
#include "gmath.h"

#include <cmath>

namespace {

const double PI = 3.141592653589793;

}

double toDegrees(double radians) { return radians * 180 / PI; }
double toRadians(double degrees) { return degrees * PI / 180; }

double sinDegrees(double degrees) { return std::sin(toRadians(degrees)); }
double cosDegrees(double degrees) { return std::cos(toRadians(degrees)); }
double tanDegrees(double degrees) { return std::tan(toRadians(degrees)); }

// Results run from -180 to 180: (0, -1), straight up on screen, gives atan2(1, 0), hence 90.
double vectorAngle(double x, double y) {
    if (x == 0 && y == 0) return 0;
    // The window's y axis points down, so the mathematical angle needs -y.
    return toDegrees(std::atan2(-y, x));
}

double vectorAngle(const GPoint& pt) { return vectorAngle(pt.getX(), pt.getY()); }

double vectorDistance(double x, double y) { return std::sqrt(x * x + y * y); }
double vectorDistance(const GPoint& pt) { return vectorDistance(pt.getX(), pt.getY()); }
