// Shapes and the graphics state, read back from the buffer pixel by pixel.
#include "windowfixture.h"

#include "gwindowpriv.h"

#include <QPolygon>
#include <QRegion>

#include <cctype>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace {

/// The smallest rectangle holding every pixel of colour rgb, as x, y, width, height.
GRectangle inkBounds(int rgb) {
    // Inverted bounds: the first matching pixel replaces all four.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < 300; y++) {
        for (int x = 0; x < 500; x++) {
            if (bufferPixel(x, y) != rgb) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // No match leaves right at -1; the empty rectangle is also what the table expects from shapes
    // that draw nothing.
    if (right < 0) return GRectangle();
    // The bounds are inclusive, hence + 1: columns 10 to 15 are 6 wide.
    return GRectangle(left, top, right - left + 1, bottom - top + 1);
}

Vector<GPoint> points(std::initializer_list<GPoint> list) {
    Vector<GPoint> result;
    for (const GPoint& p : list) result.add(p);
    return result;
}

struct ShapeCase {
    const char* name;
    // A plain function pointer, so the table's lambdas capture nothing and receive the window as
    // an argument.
    void (*draw)(GWindow&);
    // Counted in pixels, so a rectangle drawn with width 4 is expected to be 5 wide.
    GRectangle bounds;
    int inkPixels;  // -1: not checked
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the
// struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Expected ink follows from the pixel rules. An outline of 4 by 2 covers 5 by 3 pixels, 15 less
// the 3 inside, so 12. Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2, so a width of 2
// from there covers columns -2 to 0 and only column 0 shows.
const ShapeCase kShapeCases[] = {
    {"zero-size rectangle is one pixel", [](GWindow& w) { w.drawRect(10, 10, 0, 0); }, GRectangle(10, 10, 1, 1), 1},
    {"filled 9 by 9 is 10 by 10", [](GWindow& w) { w.fillRect(0, 0, 9, 9); }, GRectangle(0, 0, 10, 10), 100},
    {"outline covers width + 1", [](GWindow& w) { w.drawRect(20, 30, 4, 2); }, GRectangle(20, 30, 5, 3), 12},
    {"halves round upwards", [](GWindow& w) { w.fillRect(2.5, 2.4999, 0, 0); }, GRectangle(3, 2, 1, 1), 1},
    {"negative halves round upwards", [](GWindow& w) { w.fillRect(-2.5, 0, 2, 0); }, GRectangle(0, 0, 1, 1), 1},
    {"negative size draws nothing", [](GWindow& w) { w.fillRect(40, 40, -2, 5); }, GRectangle(), 0},
    {"line includes both ends", [](GWindow& w) { w.drawLine(10, 20, 15, 20); }, GRectangle(10, 20, 6, 1), 6},
    {"diagonal line", [](GWindow& w) { w.drawLine(30, 40, 20, 30); }, GRectangle(20, 30, 11, 11), 11},
    {"steep line", [](GWindow& w) { w.drawLine(5, 5, 7, 25); }, GRectangle(5, 5, 3, 21), 21},
    {"oval stays inside its rectangle", [](GWindow& w) { w.drawOval(100, 50, 40, 20); }, GRectangle(100, 50, 41, 21),
     -1},
    {"filled oval fills its rectangle", [](GWindow& w) { w.fillOval(100, 50, 40, 20); }, GRectangle(100, 50, 41, 21),
     -1},
    {"polar line", [](GWindow& w) { EXPECT_EQ(GPoint(15, 20), w.drawPolarLine(10, 20, 5, 0)); },
     GRectangle(10, 20, 6, 1), 6},
    {"polygon of one point", [](GWindow& w) { w.fillPolygon(points({GPoint(5, 5)})); }, GRectangle(), 0},
    {"polygon of two points encloses nothing",
     [](GWindow& w) {
         w.fillPolygon(points({GPoint(5, 5), GPoint(50, 50)}));
         w.drawPolygon(points({GPoint(5, 5), GPoint(50, 50)}));
     },
     GRectangle(), 0},
    {"filled square polygon",
     [](GWindow& w) {
         // A polygon covers the area between its corners, without the extra pixel of fillRect:
         // sides of 10 give 10 by 10 pixels, moved here by 5 and 6.
         w.fillPolygon(points({GPoint(0, 0), GPoint(10, 0), GPoint(10, 10), GPoint(0, 10)}), 5, 6);
     },
     GRectangle(5, 6, 10, 10), 100},
    {"square polygon outline lies inside the area",
     [](GWindow& w) {
         // The outline is taken from the 100 filled pixels: less the 8 by 8 inside, 36 remain.
         w.drawPolygon(points({GPoint(0, 0), GPoint(10, 0), GPoint(10, 10), GPoint(0, 10)}));
     },
     GRectangle(0, 0, 10, 10), 36},
    {"far-off shapes are clipped",
     [](GWindow& w) {
         // The bounds run from the line on row 5 to the polygon on row 9, yet 1500 pixels are only
         // three rows of 500, so the four window-wide calls are not all expected to paint a full
         // row.
         w.drawLine(-1e12, 5, 1e12, 5);
         w.fillRect(-1e9, 7, 2e9, 0);
         w.fillRect(-1e300, 8, 2e300, 0);
         w.fillPolygon(points({GPoint(-1e9, 9), GPoint(1e9, 9), GPoint(1e9, 10), GPoint(-1e9, 10)}));
         w.fillOval(NAN, NAN, 1e30, 1e30);
         w.drawArc(-1e20, -1e20, 2e20, 2e20, 0, 90);
     },
     GRectangle(0, 5, 500, 5), 1500},
    {"NaN anywhere draws nothing",
     [](GWindow& w) {
         // Each call has NaN in one place only, so no call can pass thanks to another bad
         // argument. In a polygon one bad corner or offset must suppress the whole shape.
         w.drawLine(NAN, 5, 20, 5);
         w.drawRect(5, 5, NAN, 4);
         w.fillRect(5, NAN, 4, 4);
         w.drawOval(5, 5, 4, NAN);
         w.fillArc(5, 5, 40, 40, NAN, 90);
         w.drawArc(5, 5, 40, 40, 0, NAN);
         w.fillPolygon(points({GPoint(0, 0), GPoint(10, NAN), GPoint(10, 10)}));
         w.drawPolygon(points({GPoint(0, 0), GPoint(10, 0), GPoint(10, 10)}), NAN, 0);
         w.drawString("Wide", NAN, 50);
         w.drawString("Wide", 50, NAN);
     },
     GRectangle(), 0},
};

class ShapeTest : public WindowTest, public ::testing::WithParamInterface<ShapeCase> {};

}  // namespace

TEST_P(ShapeTest, CoversExactlyItsPixels) {
    const ShapeCase& shape = GetParam();
    onProgramThread([&] { shape.draw(*gw); });
    EXPECT_EQ(shape.bounds, inkBounds(kBlack)) << shape.name;
    if (shape.inkPixels >= 0) {
        EXPECT_EQ(shape.inkPixels, countPixels(kBlack, 0, 0, 500, 300)) << shape.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& test) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced. Two case names differing only in such
                             // characters would collide.
                             std::string name = test.param.name;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(WindowTest, ArcsRunCounterClockwiseFromThreeOClock) {
    onProgramThread([] { gw->drawArc(0, 0, 100, 100, 0, 90); });
    // The box is 101 pixels wide with its centre at 50, so the top right quarter spans columns 50
    // to 100 and rows 0 to 50.
    EXPECT_EQ(GRectangle(50, 0, 51, 51), inkBounds(kBlack));
    EXPECT_EQ(kBlack, bufferPixel(100, 50));
    EXPECT_EQ(kBlack, bufferPixel(50, 0));
    EXPECT_EQ(0, countPixels(kBlack, 0, 52, 500, 248));
    EXPECT_EQ(0, countPixels(kBlack, 0, 0, 49, 300));
}

TEST_F(WindowTest, FullWedgeIsTheFilledOvalAndNegativeSweepRunsClockwise) {
    onProgramThread([] {
        gw->fillArc(10, 10, 60, 40, 0, 360);
        gw->setColor("RED");
        gw->fillOval(10, 10, 60, 40);
    });
    // The red oval was painted over the black wedge, so black left over would be wedge pixels
    // outside the oval.
    EXPECT_EQ(0, countPixels(kBlack, 0, 0, 500, 300));
    onProgramThread([] {
        gw->clear();
        gw->setColor("BLACK");
        gw->fillArc(100, 100, 100, 100, 0, -90);
    });
    // The centre is at 150, 150: a clockwise quarter from 3 o'clock fills the lower right, leaving
    // the upper right and lower left white.
    EXPECT_EQ(kBlack, bufferPixel(170, 170));
    EXPECT_EQ(kWhite, bufferPixel(170, 130));
    EXPECT_EQ(kWhite, bufferPixel(130, 170));
}

TEST_F(WindowTest, RepeatedFirstPointDrawsTheSameTriangle) {
    const Vector<GPoint> triangle = points({GPoint(10, 10), GPoint(90, 20), GPoint(40, 80)});
    Vector<GPoint> repeated = triangle;
    repeated.add(GPoint(10, 10));
    for (bool fill : {true, false}) {
        onProgramThread([&] { fill ? gw->fillPolygon(triangle) : gw->drawPolygon(triangle); });
        std::vector<int> once;
        // A 100 by 100 corner is enough, as the triangle reaches only to 90 across and 80 down.
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) once.push_back(bufferPixel(x, y));
        onProgramThread([&] {
            gw->clear();
            fill ? gw->fillPolygon(repeated) : gw->drawPolygon(repeated);
        });
        std::vector<int> twice;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) twice.push_back(bufferPixel(x, y));
        EXPECT_EQ(once, twice);
        // Two blank pictures would also be equal, so this makes sure something was drawn.
        EXPECT_GT(std::count(once.begin(), once.end(), kBlack), 100);
        // The next round's first drawing does not clear for itself.
        onProgramThread([] { gw->clear(); });
    }
}

TEST_F(WindowTest, FilledPolygonsAreTheRegionsTheirPathsEnclose) {
    // Random paths (rectangles, crossing ones, repeated and level corners,
    // some over the buffer's edge) against Qt's even-odd region of the path.
    std::mt19937 random(24);
    // The cast comes before the subtraction so that results can go below zero: a span of 110 gives
    // -12 to 97.
    const auto coordinate = [&](int span) { return static_cast<int>(random() % span) - 12; };
    for (int round = 0; round < 150; round++) {
        QPolygon path;
        if (round % 6 == 0) {
            // The corners come in any order and may coincide, so some rectangles run backwards or
            // may have no area.
            const int x0 = coordinate(110), y0 = coordinate(80), x1 = coordinate(110), y1 = coordinate(80);
            path << QPoint(x0, y0) << QPoint(x1, y0) << QPoint(x1, y1) << QPoint(x0, y1);
        } else {
            const int corners = 3 + static_cast<int>(random() % 9);
            // Odd multiples of 3 get a small span, -12 to 7 across and -12 to 1 down, where
            // corners often share a row or a point.
            const int span = round % 3 == 0 ? 20 : 110;
            for (int i = 0; i < corners; i++) path << QPoint(coordinate(span), coordinate(span * 8 / 11));
        }
        Vector<GPoint> corners;
        for (const QPoint& p : path) corners.add(GPoint(p.x(), p.y()));
        // Closed only after the corners were copied: the region gets an explicit closing point,
        // while fillPolygon must close the path itself.
        path << path.first();
        const QRegion region(path, Qt::OddEvenFill);
        onProgramThread([&] {
            gw->clear();
            gw->fillPolygon(corners);
        });
        int wrong = 0;
        for (int y = 0; y < 100; y++) {
            for (int x = 0; x < 120; x++) {
                const bool want = region.contains(QPoint(x, y));
                // Each wrong pixel is counted, but only the first three of a round are reported.
                if (want != (bufferPixel(x, y) == kBlack) && wrong++ < 3) {
                    ADD_FAILURE() << "round " << round << ": pixel " << x << "," << y << (want ? " missing" : " set");
                }
            }
        }
        EXPECT_EQ(0, wrong) << "round " << round;
    }
}

TEST_F(WindowTest, PolygonOutlineIsTheFilledPixelsWithANeighbourOutside) {
    struct Outline {
        const char* name;
        Vector<GPoint> corners;
    };
    // The square with a hole is a single path: it goes round the outer square, crosses to the
    // inner one and closes back along the same diagonal, so the connecting line encloses no area.
    const Outline outlines[] = {
        {"star crossing itself",
         points({GPoint(20, 50), GPoint(220, 50), GPoint(60, 150), GPoint(120, 0), GPoint(180, 150)})},
        {"concave comb", points({GPoint(10, 10), GPoint(300, 10), GPoint(300, 200), GPoint(250, 40), GPoint(200, 200),
                                 GPoint(150, 41), GPoint(100, 200), GPoint(50, 42)})},
        {"thin sliver", points({GPoint(5, 5), GPoint(400, 9), GPoint(6, 7)})},
        {"square with a square hole",
         points({GPoint(100, 100), GPoint(200, 100), GPoint(200, 200), GPoint(100, 200), GPoint(100, 100),
                 GPoint(130, 130), GPoint(170, 130), GPoint(170, 170), GPoint(130, 170), GPoint(130, 130)})},
        {"over every edge", points({GPoint(-50, 150), GPoint(250, -40), GPoint(560, 150), GPoint(250, 340)})},
        {"one pixel wide steps",
         points({GPoint(10, 10), GPoint(11, 10), GPoint(11, 60), GPoint(13, 60), GPoint(13, 61), GPoint(10, 61)})},
    };
    for (const Outline& outline : outlines) {
        onProgramThread([&] {
            gw->clear();
            gw->fillPolygon(outline.corners);
        });
        // The filled drawing is the reference, so this test checks drawPolygon against fillPolygon
        // and not against a separate model.
        std::vector<std::vector<bool>> area(300, std::vector<bool>(500));
        for (int y = 0; y < 300; y++) {
            for (int x = 0; x < 500; x++) area[y][x] = bufferPixel(x, y) == kBlack;
        }
        const auto in = [&](int x, int y) { return area[y][x]; };
        onProgramThread([&] {
            gw->clear();
            gw->drawPolygon(outline.corners);
        });
        // Pixels on the buffer's edge have neighbours the buffer does not show.
        int wrong = 0, border = 0;
        for (int y = 1; y < 299; y++) {
            for (int x = 1; x < 499; x++) {
                // in does no range check, so the loops must stay one pixel off the edge. Only the
                // four direct neighbours count; a gap on the diagonal does not make an edge.
                const bool edge = area[y][x] && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1));
                border += edge;
                if (edge != (bufferPixel(x, y) == kBlack) && wrong++ < 4) {
                    ADD_FAILURE() << outline.name << ": pixel " << x << "," << y << (edge ? " missing" : " set");
                }
            }
        }
        EXPECT_EQ(0, wrong) << outline.name;
        // Guards against a fill and an outline that are both blank, which would agree everywhere.
        EXPECT_GT(border, 20) << outline.name;
    }
}

// Runs are filled in blocks whose ends overlap: every width and start
// column must still cover its pixels and no more, the right edge clipped.
TEST_F(WindowTest, FilledRunsOfEveryWidthAndStartCoverExactlyTheirPixels) {
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 31, 32, 33, 40, 64, 65, 100};
    struct Run {
        int left, right, top;  // columns left..right of rows top and top + 1
    };
    std::vector<Run> runs;
    for (int width : widths) {
        for (int start = 0; start < 8; start++) {
            // Each run gets two rows of its own: 18 widths times 8 starts make 144 runs on rows 0
            // to 287, and the extra run takes 288 and 289, within the 300 rows. Width 100 with
            // start 7 covers columns 307 to 406.
            runs.push_back({start + 3 * width, start + 4 * width - 1, 2 * static_cast<int>(runs.size())});
        }
    }
    runs.push_back({480, 499, 2 * static_cast<int>(runs.size())});
    onProgramThread([&] {
        gw->setColor("Red");
        // Sizes are one less than the pixels covered, so a height of 1 fills both rows.
        for (const Run& run : runs) gw->fillRect(run.left, run.top, run.right - run.left, 1);
        // Repaints the last run with a width reaching column 520. Only 480 to 499 may be red, so
        // pixels wrapped round to the left of its rows would be caught.
        gw->fillRect(480, runs.back().top, 40, 1);
    });
    for (const Run& run : runs) {
        for (int y = run.top; y <= run.top + 1; y++) {
            for (int x = 0; x < 500; x++) {
                const bool inside = x >= run.left && x <= run.right;
                // ASSERT stops at the first wrong pixel; a misplaced run would otherwise report a
                // long list.
                ASSERT_EQ(inside ? kRed : kWhite, bufferPixel(x, y))
                    << "run " << run.left << ".." << run.right << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(WindowTest, PenColourIsUsedAndTheEmptyColourDrawsWhite) {
    onProgramThread([] {
        gw->setColor("Red");
        EXPECT_EQ("#FF0000", gw->getColor());
        gw->fillRect(0, 0, 9, 9);
        gw->setColor("");
        gw->fillRect(2, 2, 1, 1);
    });
    EXPECT_EQ(kRed, bufferPixel(0, 0));
    EXPECT_EQ(kWhite, bufferPixel(2, 2));
    // The 10 by 10 red square loses 2 by 2 pixels to white: 100 - 4 = 96.
    EXPECT_EQ(96, countPixels(kRed, 0, 0, 500, 300));
}

TEST_F(WindowTest, RestoreGivesBackColourAndFamilyButKeepsStyleAndSize) {
    onProgramThread([] {
        gw->setColor("#123456");
        gw->setFont("SansSerif-12");
        // Saved between the two settings, so the first colour and family are what restoring must
        // bring back.
        gw->saveGraphicsState();
        gw->setColor("RED");
        gw->setFont("Monospaced-Bold-20");
        gw->restoreGraphicsState();
        EXPECT_EQ("#123456", gw->getColor());
        // The family is the one shown for SansSerif, while Bold and 20 remain from the font set
        // after saving.
        EXPECT_EQ("Helvetica Neue-Bold-20", gw->getFont());
        // One save allows one restore; the second finds the stack empty and raises an error.
        EXPECT_EQ("pop: Attempting to pop an empty stack", errorMessageOf([] { gw->restoreGraphicsState(); }));
        gw->setFont("Default-10");
    });
}
