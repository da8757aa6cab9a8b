// The drawing examples of the reference pages. The docs build runs this
// program headless; each block is shown with the picture saved after it.
#include <string>

#include "gmath.h"
#include "gwindow.h"
#include "strlib.h"

// Saves the window under a name, then clears it and sets colour and font back, so that each
// example starts from the same state. Main runs the examples in turn on one window, each followed
// by a call of this function. The paired markers around a block delimit the part shown on the
// page, which is why the saving stays outside them. An example that changes other state, such as
// the painter, has to undo it itself.
static void save(GWindow& gw, const std::string& name) {
    saveGraphicsImage(name + ".png");
    gw.clear();
    gw.setColor("BLACK");
    gw.setFont("SansSerif-12");
}

int Main() {
    GWindow gw(240, 140);
    // Besides saving an empty picture, this sets the colour and font for the first example.
    save(gw, "blank");

    //! [drawLine]
    gw.drawLine(20, 120, 220, 20);
    gw.setColor("RED");
    gw.drawLine(GPoint(20, 20), GPoint(220, 120));
    //! [drawLine]
    save(gw, "drawLine");

    //! [drawPolarLine]
    GPoint end(20, 120);
    // Each call returns the end of its line, which becomes the start of the next. The angle grows
    // from 0 to 60 degrees in steps of 12, so the six lines bend into a curve.
    for (int i = 0; i < 6; i++) end = gw.drawPolarLine(end, 35, 12 * i);
    //! [drawPolarLine]
    save(gw, "drawPolarLine");

    //! [drawRect]
    gw.drawRect(20, 20, 120, 80);
    gw.setColor("BLUE");
    gw.drawRect(GRectangle(100, 50, 120, 70));
    //! [drawRect]
    save(gw, "drawRect");

    //! [fillRect]
    gw.setColor("ORANGE");
    gw.fillRect(20, 20, 120, 80);  // covers 121 by 81 pixels
    gw.setColor("BLUE");
    gw.fillRect(GRectangle(100, 50, 120, 70));
    //! [fillRect]
    save(gw, "fillRect");

    //! [drawOval]
    gw.setColor("BLUE");
    gw.drawOval(20, 20, 200, 100);
    // A square box gives a circle. Its centre, 90 + 30 and 40 + 30, is that of the larger oval,
    // (120, 70).
    gw.drawOval(GRectangle(90, 40, 60, 60));
    //! [drawOval]
    save(gw, "drawOval");

    //! [fillOval]
    gw.setColor("RED");
    gw.fillOval(20, 20, 200, 100);
    gw.setColor("YELLOW");
    gw.fillOval(GRectangle(90, 40, 60, 60));
    //! [fillOval]
    save(gw, "fillOval");

    //! [drawArc]
    gw.setColor("MAGENTA");
    gw.drawArc(20, 20, 100, 100, 0, 90);      // from 3 o'clock to 12 o'clock
    // The second angle is a sweep, not an end: 45 + 270 = 315, so the gap of 90 degrees faces
    // right.
    gw.drawArc(GRectangle(120, 20, 100, 100), 45, 270);
    //! [drawArc]
    save(gw, "drawArc");

    //! [fillArc]
    gw.setColor("ORANGE");
    gw.fillArc(20, 20, 100, 100, 30, 300);    // a pie with a slice gone
    gw.setColor("CYAN");
    gw.fillArc(GRectangle(120, 20, 100, 100), 0, 180);
    //! [fillArc]
    save(gw, "fillArc");

    //! [drawPolygon]
    Vector<GPoint> triangle;
    triangle.add(GPoint(0, 100));
    triangle.add(GPoint(50, 0));
    triangle.add(GPoint(100, 100));
    // The offset is added to each point, so one list can be drawn in several places: the apex (50,
    // 0) lands at (60, 20) here and at (180, 20) below.
    gw.drawPolygon(triangle, 10, 20);
    gw.setColor("BLUE");
    gw.drawPolygon(triangle, GPoint(130, 20));
    //! [drawPolygon]
    save(gw, "drawPolygon");

    //! [fillPolygon]
    Vector<GPoint> star;
    for (int i = 0; i < 10; i++) {
        // Even points lie on the outer radius and odd ones on the inner, which makes five tips
        // from ten points 36 degrees apart.
        double r = (i % 2 == 0) ? 60 : 25;
        // Starts at 90 degrees, straight up. The sine is negated because y grows downwards in the
        // window: the first point is (0, -60), drawn at (120, 10).
        star.add(GPoint(r * cosDegrees(90 + 36 * i), -r * sinDegrees(90 + 36 * i)));
    }
    gw.setColor("#FFC000");
    gw.fillPolygon(star, 120, 70);
    //! [fillPolygon]
    save(gw, "fillPolygon");

    //! [drawString]
    gw.setFont("Serif-24");
    gw.drawString("Hello", 20, 50);
    gw.setColor("RED");
    gw.setFont("SansSerif-Bold-18");
    gw.drawString("baseline at y = 100", GPoint(20, 100));
    // The line has the same y as the text, to show that y names the baseline and not the top.
    gw.drawLine(20, 100, 220, 100);
    //! [drawString]
    save(gw, "drawString");

    //! [setFont]
    gw.setFont("Monospaced-16");
    gw.drawString("Monospaced-16", 10, 30);
    gw.setFont("Serif-Italic-20");
    gw.drawString("Serif-Italic-20", 10, 70);
    gw.setFont("SansSerif-Bold-24");
    gw.drawString("Bold-24", 10, 115);
    //! [setFont]
    save(gw, "setFont");

    //! [fontMetrics]
    gw.setFont("SansSerif-28");
    std::string word = "Centred";
    double x = (gw.getWidth() - gw.getStringWidth(word)) / 2;
    // The y of a string is its baseline, so centring must allow for ascent and descent. With an
    // ascent of 26 and a descent of 6 in a height of 140, y is 80 and the text spans 54 to 86,
    // leaving 54 on both sides.
    double y = (gw.getHeight() + gw.getFontAscent() - gw.getFontDescent()) / 2;
    gw.drawString(word, x, y);
    gw.setColor("GRAY");
    gw.drawRect(x, y - gw.getFontAscent(), gw.getStringWidth(word), gw.getFontAscent() + gw.getFontDescent());
    //! [fontMetrics]
    save(gw, "fontMetrics");

    //! [setColor]
    std::string names[] = {"RED", "ORANGE", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "#8040C0"};
    for (int i = 0; i < 8; i++) {
        gw.setColor(names[i]);
        // A step of 28 for a width of 24 leaves gaps between the bars. The eighth runs from 206 to
        // 230, 10 short of the right edge, like the margin on the left.
        gw.fillRect(10 + 28 * i, 30, 24, 80);
    }
    //! [setColor]
    save(gw, "setColor");

    //! [graphicsState]
    gw.setColor("BLUE");
    gw.fillRect(20, 20, 60, 100);
    // Must come while the colour is still blue, since that is the state brought back later.
    gw.saveGraphicsState();
    gw.setColor("RED");
    gw.fillRect(90, 20, 60, 100);
    gw.restoreGraphicsState();  // blue again
    gw.fillRect(160, 20, 60, 100);
    //! [graphicsState]
    save(gw, "graphicsState");

    //! [clear]
    gw.fillOval(20, 20, 100, 100);
    gw.clear();  // the window is white again
    gw.drawString("after clear()", 20, 70);
    //! [clear]
    save(gw, "clear");

    //! [drawImage]
    gw.setColor("GREEN");
    gw.fillOval(0, 0, 60, 60);
    // Has to come before the clear, which would leave nothing of the oval to save.
    saveGraphicsImage("dot.png");  // a picture to draw from
    gw.clear();
    gw.drawImage("dot.png", 20, 20);
    gw.drawImage("dot.png", GPoint(120, 60));
    GRectangle size = gw.getImageBounds("dot.png");
    gw.setColor("BLACK");
    gw.drawString(realToString(size.getWidth()) + " by " + realToString(size.getHeight()), 20, 130);
    //! [drawImage]
    save(gw, "drawImage");

    //! [painter]
    gw.setPainter([](GWindow& w) {
        w.setColor("RED");
        w.drawString("drawn after every update", 10, 130);
    });
    gw.fillRect(20, 20, 200, 80);
    repaint();
    //! [painter]
    save(gw, "painter");
    // Taken off only after the picture is saved, so that the painter is still in place for it.
    gw.setPainter(nullptr);
    return 0;
}
