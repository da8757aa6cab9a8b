#ifndef TARVO_GRAPHICS_GTYPES_H
#define TARVO_GRAPHICS_GTYPES_H

/// \file
/// GPoint, GDimension and GRectangle.

#include <string>

/// A position in graphics coordinates (y grows downwards).
class GPoint {
public:
    /// The point (0, 0).
    GPoint();
    /// The point (x, y).
    GPoint(double x, double y);
    /// The horizontal coordinate.
    double getX() const;
    /// The vertical coordinate, growing downwards.
    double getY() const;
    /// "(x, y)" with both coordinates written by realToString.
    std::string toString() const;

private:
    double x;
    double y;
};

/// A width and a height.
class GDimension {
public:
    /// The size 0 by 0.
    GDimension();
    /// The size width by height.
    GDimension(double width, double height);
    /// The width.
    double getWidth() const;
    /// The height.
    double getHeight() const;
    /// "(width, height)" with both sizes written by realToString.
    std::string toString() const;

private:
    double width;
    double height;
};

/// The half-open area from (x, y) to (x + width, y + height).
class GRectangle {
public:
    /// The empty rectangle at (0, 0).
    GRectangle();
    /// The rectangle at (x, y) of the given size; sizes are stored unchanged.
    GRectangle(double x, double y, double width, double height);
    /// The horizontal coordinate.
    double getX() const;
    /// The vertical coordinate, growing downwards.
    double getY() const;
    /// The width.
    double getWidth() const;
    /// The height.
    double getHeight() const;
    /// True when width or height is not positive.
    bool isEmpty() const;
    /// Whether (x, y) lies inside; the right and bottom edges are outside.
    bool contains(double x, double y) const;
    /// Whether pt lies inside.
    bool contains(GPoint pt) const;
    /// "(x, y, width, height)" with the fields written by realToString.
    std::string toString() const;

private:
    double x;
    double y;
    double width;
    double height;
};

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
bool operator==(const GPoint& p1, const GPoint& p2);
/// The negation of ==.
bool operator!=(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y.
bool operator<(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y <= on y.
bool operator<=(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y.
bool operator>(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y >= on y.
bool operator>=(const GPoint& p1, const GPoint& p2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
int hashCode(const GPoint& pt);

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
bool operator==(const GDimension& d1, const GDimension& d2);
/// The negation of ==.
bool operator!=(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height.
bool operator<(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height <= on height.
bool operator<=(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height.
bool operator>(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height >= on height.
bool operator>=(const GDimension& d1, const GDimension& d2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
int hashCode(const GDimension& dim);

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
bool operator==(const GRectangle& r1, const GRectangle& r2);
/// The negation of ==.
bool operator!=(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then height.
bool operator<(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then <= on height.
bool operator<=(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then height.
bool operator>(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then >= on height.
bool operator>=(const GRectangle& r1, const GRectangle& r2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
int hashCode(const GRectangle& rect);

#endif
