// The examples of the point, size, rectangle, maths and colour entries; the
// docs build runs this program.
#include <iostream>

#include "gcolors.h"
#include "gmath.h"
#include "gtypes.h"

int Main() {
    //! [GPoint]
    GPoint p(30, 40);
    std::cout << p.getX() << " " << p.getY() << " " << p.toString() << std::endl;  // 30 40 (30, 40)
    bool same = (p == GPoint(30, 40));  // true
    //! [GPoint]
    //! [GDimension]
    GDimension size(200, 100);
    std::cout << size.getWidth() << " by " << size.getHeight() << std::endl;  // 200 by 100
    //! [GDimension]
    //! [GRectangle]
    GRectangle box(10, 10, 100, 50);
    bool inside = box.contains(50, 30);       // true
    bool edge = box.contains(GPoint(110, 30));  // false: the right edge is outside
    bool empty = GRectangle(0, 0, 0, 5).isEmpty();  // true
    std::cout << box.toString() << inside << edge << empty << same << std::endl;
    //! [GRectangle]
    //! [hash]
    int h = hashCode(p) ^ hashCode(size) ^ hashCode(box);  // for hash tables
    //! [hash]
    //! [angles]
    double right = toDegrees(3.14159265358979 / 2);  // 90
    double rad = toRadians(180);                     // 3.14159...
    double half = sinDegrees(30);                    // 0.5
    double c = cosDegrees(60) + tanDegrees(45);      // 1.5
    //! [angles]
    //! [vectors]
    double angle = vectorAngle(0, -10);             // 90: up the screen, as y grows downwards
    double length = vectorDistance(GPoint(3, 4));   // 5
    double a2 = vectorAngle(GPoint(1, 0)) + vectorDistance(3, 4);
    //! [vectors]
    //! [colors]
    int red = convertColorToRGB("RED");         // 0xFF0000
    int gray = convertColorToRGB("#808080");    // 0x808080
    std::string text = convertRGBToColor(0x00FF00);  // "#00FF00"
    //! [colors]
    std::cout << h << right << rad << half << c << angle << length << a2 << red << gray << text << std::endl;
    return 0;
}
