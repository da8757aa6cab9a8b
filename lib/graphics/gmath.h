#ifndef TARVO_GRAPHICS_GMATH_H
#define TARVO_GRAPHICS_GMATH_H

/// \file
/// Angle and distance helpers in degrees.

#include "gtypes.h"

/// radians converted to degrees.
/// \example_of{shapes,angles}
double toDegrees(double radians);
/// degrees converted to radians.
/// \example_of{shapes,angles}
double toRadians(double degrees);

/// The sine of an angle in degrees.
/// \example_of{shapes,angles}
double sinDegrees(double degrees);
/// The cosine of an angle in degrees.
/// \example_of{shapes,angles}
double cosDegrees(double degrees);
/// The tangent of an angle in degrees.
/// \example_of{shapes,angles}
double tanDegrees(double degrees);

/// Angle in degrees of the vector (x, y), counter-clockwise on screen from the x axis; 0 for (0, 0).
/// \example_of{shapes,vectors}
double vectorAngle(double x, double y);
/// Angle in degrees of the vector from the origin to pt.
/// \example_of{shapes,vectors}
double vectorAngle(const GPoint& pt);

/// Length of the vector (x, y).
/// \example_of{shapes,vectors}
double vectorDistance(double x, double y);
/// Length of the vector from the origin to pt.
/// \example_of{shapes,vectors}
double vectorDistance(const GPoint& pt);

#endif
