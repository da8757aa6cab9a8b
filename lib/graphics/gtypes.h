#ifndef TARVO_GRAPHICS_GTYPES_H
#define TARVO_GRAPHICS_GTYPES_H

/// \file
/// GPoint, GDimension and GRectangle.

#include <string>

/// A position in graphics coordinates (y grows downwards).
/// \example_of{shapes,GPoint}
class GPoint {
public:
    /// The point (0, 0).
    /// \example_of{shapes,GPoint}
    GPoint();
    /// The point (x, y).
    /// \example_of{shapes,GPoint}
    GPoint(double x, double y);
    /// The horizontal coordinate.
    /// \example_of{shapes,GPoint}
    double getX() const;
    /// The vertical coordinate, growing downwards.
    /// \example_of{shapes,GPoint}
    double getY() const;
    /// "(x, y)" with both coordinates written by realToString.
    /// \example_of{shapes,GPoint}
    std::string toString() const;

private:
    double x;
    double y;
};

/// A width and a height.
/// \example_of{shapes,GDimension}
class GDimension {
public:
    /// The size 0 by 0.
    /// \example_of{shapes,GDimension}
    GDimension();
    /// The size width by height.
    /// \example_of{shapes,GDimension}
    GDimension(double width, double height);
    /// The width.
    /// \example_of{shapes,GDimension}
    double getWidth() const;
    /// The height.
    /// \example_of{shapes,GDimension}
    double getHeight() const;
    /// "(width, height)" with both sizes written by realToString.
    /// \example_of{shapes,GDimension}
    std::string toString() const;

private:
    double width;
    double height;
};

/// The half-open area from (x, y) to (x + width, y + height).
/// \example_of{shapes,GRectangle}
class GRectangle {
public:
    /// The empty rectangle at (0, 0).
    /// \example_of{shapes,GRectangle}
    GRectangle();
    /// The rectangle at (x, y) of the given size; sizes are stored unchanged.
    /// \example_of{shapes,GRectangle}
    GRectangle(double x, double y, double width, double height);
    /// The horizontal coordinate.
    /// \example_of{shapes,GRectangle}
    double getX() const;
    /// The vertical coordinate, growing downwards.
    /// \example_of{shapes,GRectangle}
    double getY() const;
    /// The width.
    /// \example_of{shapes,GRectangle}
    double getWidth() const;
    /// The height.
    /// \example_of{shapes,GRectangle}
    double getHeight() const;
    /// True when width or height is not positive.
    /// \example_of{shapes,GRectangle}
    bool isEmpty() const;
    /// Whether (x, y) lies inside; the right and bottom edges are outside.
    /// \example_of{shapes,GRectangle}
    bool contains(double x, double y) const;
    /// Whether pt lies inside.
    /// \example_of{shapes,GRectangle}
    bool contains(GPoint pt) const;
    /// "(x, y, width, height)" with the fields written by realToString.
    /// \example_of{shapes,GRectangle}
    std::string toString() const;

private:
    double x;
    double y;
    double width;
    double height;
};

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
/// \example_of{shapes,GPoint}
bool operator==(const GPoint& p1, const GPoint& p2);
/// The negation of ==.
/// \example_of{shapes,GPoint}
bool operator!=(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y.
/// \example_of{shapes,GPoint}
bool operator<(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y <= on y.
/// \example_of{shapes,GPoint}
bool operator<=(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y.
/// \example_of{shapes,GPoint}
bool operator>(const GPoint& p1, const GPoint& p2);
/// Lexicographic on x, then y >= on y.
/// \example_of{shapes,GPoint}
bool operator>=(const GPoint& p1, const GPoint& p2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
/// \example_of{shapes,hash}
int hashCode(const GPoint& pt);

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
/// \example_of{shapes,GDimension}
bool operator==(const GDimension& d1, const GDimension& d2);
/// The negation of ==.
/// \example_of{shapes,GDimension}
bool operator!=(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height.
/// \example_of{shapes,GDimension}
bool operator<(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height <= on height.
/// \example_of{shapes,GDimension}
bool operator<=(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height.
/// \example_of{shapes,GDimension}
bool operator>(const GDimension& d1, const GDimension& d2);
/// Lexicographic on width, then height >= on height.
/// \example_of{shapes,GDimension}
bool operator>=(const GDimension& d1, const GDimension& d2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
/// \example_of{shapes,hash}
int hashCode(const GDimension& dim);

/// Fieldwise floating-point equality; a NaN field is unequal to everything.
/// \example_of{shapes,GRectangle}
bool operator==(const GRectangle& r1, const GRectangle& r2);
/// The negation of ==.
/// \example_of{shapes,GRectangle}
bool operator!=(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then height.
/// \example_of{shapes,GRectangle}
bool operator<(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then <= on height.
/// \example_of{shapes,GRectangle}
bool operator<=(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then height.
/// \example_of{shapes,GRectangle}
bool operator>(const GRectangle& r1, const GRectangle& r2);
/// Lexicographic on x, y, width, then >= on height.
/// \example_of{shapes,GRectangle}
bool operator>=(const GRectangle& r1, const GRectangle& r2);
/// XOR of the 32-bit words of the fields' bit patterns, top bit cleared.
/// \example_of{shapes,hash}
int hashCode(const GRectangle& rect);

#endif
