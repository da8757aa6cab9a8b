/*
 * Gives points, dimensions and rectangles made of doubles their accessors, text form, comparisons
 * and hash codes. A value is first flattened by a fieldsOf overload into a fixed-size array, and
 * the shared templates then compare, hash or print that array. The order of fields chosen there
 * therefore decides both sorting priority and printed order. Nothing here keeps state between
 * calls.
 */
#include "gtypes.h"

#include "strlib.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

/// Which way a lexicographic comparison of field lists has to decide.
enum class Order {
    // The first two orders favour the smaller value; compareFields relies on this split when an
    // earlier field differs.
    Less,
    LessEqual,
    Greater,
    GreaterEqual
};

/// Fields before the last decide as soon as they differ; the last is compared with the operator itself.
template <std::size_t N>
bool compareFields(const std::array<double, N>& a, const std::array<double, N>& b, Order order) {
    // N must be at least 1, or this wraps round; the arrays built below hold 2 or 4 fields.
    const std::size_t last = N - 1;
    bool towardsLess = order == Order::Less || order == Order::LessEqual;
    for (std::size_t i = 0; i < last; i++) {
        // With <=, (1, 5) against (2, 0) is settled here as true, since 1 < 2, and the 5 and 0 are
        // never looked at. A NaN passes both tests, so it counts as a tie and the next field
        // decides.
        if (a[i] < b[i]) return towardsLess;
        if (a[i] > b[i]) return !towardsLess;
    }
    // All earlier fields tied, so only here do strict and non-strict orders part: (1, 3) against
    // (1, 3) is false for < and true for <=. A NaN in the last field makes all four false.
    switch (order) {
    case Order::Less: return a[last] < b[last];
    case Order::LessEqual: return a[last] <= b[last];
    case Order::Greater: return a[last] > b[last];
    case Order::GreaterEqual: return a[last] >= b[last];
    }
    return false;
}

template <std::size_t N>
bool equalFields(const std::array<double, N>& a, const std::array<double, N>& b) {
    for (std::size_t i = 0; i < N; i++) {
        // A NaN field makes a value unequal even to itself.
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

template <std::size_t N>
int hashFields(const std::array<double, N>& fields) {
    std::uint32_t hash = 0;
    for (double field : fields) {
        std::uint64_t bits;
        // Copying the bytes reads the bit pattern without breaking the aliasing rules.
        std::memcpy(&bits, &field, sizeof bits);
        // Folds the high half onto the low one, as small whole numbers have only zeros in the low
        // half. For (1, 2) this gives 0x3FF00000 ^ 0x40000000 = 0x7FF00000.
        hash ^= static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    }
    // Clearing the top bit keeps the result from being negative.
    return static_cast<int>(hash & 0x7FFFFFFF);
}

template <std::size_t N>
std::string fieldsToString(const std::array<double, N>& fields) {
    std::string text = "(";
    for (double field : fields) {
        // A length above 1 means a field already follows the bracket, so the first gets no comma.
        if (text.size() > 1) text += ", ";
        text += realToString(field);
    }
    return text + ")";
}

std::array<double, 2> fieldsOf(const GPoint& pt) { return {pt.getX(), pt.getY()}; }
std::array<double, 2> fieldsOf(const GDimension& dim) { return {dim.getWidth(), dim.getHeight()}; }
std::array<double, 4> fieldsOf(const GRectangle& rect) {
    return {rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight()};
}

}  // namespace

GPoint::GPoint() : x(0), y(0) {}
GPoint::GPoint(double x0, double y0) : x(x0), y(y0) {}
double GPoint::getX() const { return x; }
double GPoint::getY() const { return y; }
std::string GPoint::toString() const { return fieldsToString(fieldsOf(*this)); }

GDimension::GDimension() : width(0), height(0) {}
GDimension::GDimension(double w, double h) : width(w), height(h) {}
double GDimension::getWidth() const { return width; }
double GDimension::getHeight() const { return height; }
std::string GDimension::toString() const { return fieldsToString(fieldsOf(*this)); }

GRectangle::GRectangle() : x(0), y(0), width(0), height(0) {}
// Sizes are stored as given, negative ones included; isEmpty and contains deal with them.
GRectangle::GRectangle(double x0, double y0, double w, double h) : x(x0), y(y0), width(w), height(h) {}
double GRectangle::getX() const { return x; }
double GRectangle::getY() const { return y; }
double GRectangle::getWidth() const { return width; }
double GRectangle::getHeight() const { return height; }
bool GRectangle::isEmpty() const { return width <= 0 || height <= 0; }

// Left and top edges are inside, right and bottom ones outside, so rectangles side by side don't
// share edge points: (0, 0, 10, 5) holds (0, 0) but not (10, 0). A zero or negative size holds
// nothing.
bool GRectangle::contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool GRectangle::contains(GPoint pt) const { return contains(pt.getX(), pt.getY()); }

std::string GRectangle::toString() const { return fieldsToString(fieldsOf(*this)); }

bool operator==(const GPoint& a, const GPoint& b) { return equalFields(fieldsOf(a), fieldsOf(b)); }
bool operator!=(const GPoint& a, const GPoint& b) { return !(a == b); }
bool operator<(const GPoint& a, const GPoint& b) { return compareFields(fieldsOf(a), fieldsOf(b), Order::Less); }
bool operator<=(const GPoint& a, const GPoint& b) { return compareFields(fieldsOf(a), fieldsOf(b), Order::LessEqual); }
bool operator>(const GPoint& a, const GPoint& b) { return compareFields(fieldsOf(a), fieldsOf(b), Order::Greater); }
bool operator>=(const GPoint& a, const GPoint& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::GreaterEqual);
}
int hashCode(const GPoint& pt) { return hashFields(fieldsOf(pt)); }

bool operator==(const GDimension& a, const GDimension& b) { return equalFields(fieldsOf(a), fieldsOf(b)); }
bool operator!=(const GDimension& a, const GDimension& b) { return !(a == b); }
bool operator<(const GDimension& a, const GDimension& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::Less);
}
bool operator<=(const GDimension& a, const GDimension& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::LessEqual);
}
bool operator>(const GDimension& a, const GDimension& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::Greater);
}
bool operator>=(const GDimension& a, const GDimension& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::GreaterEqual);
}
int hashCode(const GDimension& dim) { return hashFields(fieldsOf(dim)); }

bool operator==(const GRectangle& a, const GRectangle& b) { return equalFields(fieldsOf(a), fieldsOf(b)); }
bool operator!=(const GRectangle& a, const GRectangle& b) { return !(a == b); }
// Orders by x, then y, width and height, not by area: (0, 0, 100, 100) comes before (1, 0, 1, 1).
bool operator<(const GRectangle& a, const GRectangle& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::Less);
}
bool operator<=(const GRectangle& a, const GRectangle& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::LessEqual);
}
bool operator>(const GRectangle& a, const GRectangle& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::Greater);
}
bool operator>=(const GRectangle& a, const GRectangle& b) {
    return compareFields(fieldsOf(a), fieldsOf(b), Order::GreaterEqual);
}
int hashCode(const GRectangle& rect) { return hashFields(fieldsOf(rect)); }
