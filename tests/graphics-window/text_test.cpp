// Font descriptions, text drawing and measuring.
#include "windowfixture.h"

#include "gplatform.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

/// Pixels of the rectangle, in the buffer or on the screen, for which wanted(rgb) holds.
int pixelsWhere(bool screen, int x, int y, int width, int height, bool (*wanted)(int rgb)) {
    // Each match adds 1 to the count, since a bool converts to 0 or 1. Keep the rectangle inside
    // the 500 by 300 window: a pixel outside reads as -1, which isInk would count as ink.
    int count = 0;
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) {
            count += wanted(screen ? screenPixel(column, row) : bufferPixel(column, row));
        }
    }
    return count;
}

// Any shade other than pure white counts, so blended glyph edges are ink too, while isRed and
// isBlue match the full colour only.
bool isInk(int rgb) { return rgb != kWhite; }
bool isRed(int rgb) { return rgb == kRed; }
bool isBlue(int rgb) { return rgb == kBlue; }

// Used as a painter by the last test. The baseline at 280 keeps the letters within rows 250 to
// 299, the strip that test polls, and green is neither red nor blue to its counts.
void paintGreenText(GWindow& screen) {
    screen.setColor("GREEN");
    screen.setFont("Serif-20");
    screen.drawString("HHHH", 10, 280);
}

struct FontCase {
    const char* description;
    const char* expected;  // getFont afterwards, or the error message
};

}  // namespace

TEST_F(WindowTest, FontDescriptionsChangeFamilyStyleAndSize) {
    // The order matters, because each description is applied on top of the font the previous one
    // left. A star or a missing size keeps the old value: "SansSerif-Bold" after "Serif-18" gives
    // size 18. A size without a style resets to plain, as "Serif-18" does after bold, and plain is
    // left out of the name getFont returns. A bare unknown family changes nothing, and a semicolon
    // separates candidates tried in turn.
    const FontCase cases[] = {
        {"Serif-Bold-18", "Times New Roman-Bold-18"},
        {"Serif-18", "Times New Roman-18"},
        {"SansSerif-Bold", "Helvetica Neue-Bold-18"},
        {"*-Italic-*", "Helvetica Neue-Italic-18"},
        {"*-*-30", "Helvetica Neue-Italic-30"},
        {"serif-bolditalic-12", "Times New Roman-BoldItalic-12"},
        {"Monospaced-plain-9", "Courier New-9"},
        {"System", "System-9"},
        {"System-Plain-12", "Arial-12"},
        {"NoSuchFamilyHere", "Arial-12"},
        {"NoSuchFamilyHere-Bold-14; Serif-Bold-16", "Times New Roman-Bold-16"},
        {"DejaVu Sans Mono-Italic-11", "DejaVu Sans Mono-Italic-11"},
        {"Chicago", "Chicago-Italic-11"},
        {"Default-10", "Default-10"},
    };
    onProgramThread([&] {
        // The window is shared by the tests and SetUp sets no font, so a test that changes the
        // font has to put Default-10 back before it ends. Here the last case does so.
        EXPECT_EQ("Default-10", gw->getFont());
        for (const FontCase& c : cases) {
            gw->setFont(c.description);
            EXPECT_EQ(c.expected, gw->getFont()) << c.description;
        }
    });
}

TEST_F(WindowTest, BadFontDescriptionsFailAndChangeNothing) {
    // In the last case the unknown first candidate is skipped, so the error comes from the second
    // one. An unknown family fails here because it has a style and size and no further candidate
    // follows.
    const FontCase cases[] = {
        {"Serif-Heavy-18", "Illegal style: Heavy"},
        {"Serif-", "Illegal style: "},
        {"Serif-Bold-twelve", "stringToInteger: Illegal integer format (twelve)"},
        {"NoSuchFamilyHere-Bold-14", "Unknown font NoSuchFamilyHere-Bold-14;"},
        {"NoSuchFamilyHere-Bold-14;Serif-Heavy-1", "Illegal style: Heavy"},
    };
    onProgramThread([&] {
        // Style and size differ from those in the cases, so a description applied halfway would
        // show: "Serif-Bold-twelve" must not leave Bold behind when its size fails to parse.
        gw->setFont("Serif-Italic-15");
        for (const FontCase& c : cases) {
            EXPECT_EQ(c.expected, errorMessageOf([&] { gw->setFont(c.description); })) << c.description;
            EXPECT_EQ("Times New Roman-Italic-15", gw->getFont()) << c.description;
        }
        gw->setFont("Default-10");
    });
}

TEST_F(WindowTest, StyleAndPointSizeAreStoredUnchecked) {
    onProgramThread([] {
        setStyle(5);
        EXPECT_EQ(5, getStyle());
        // The style reads back as 5, yet the font name shows it simply as Bold.
        EXPECT_EQ("Default-Bold-10", gw->getFont());
        setPointSize(-3);
        EXPECT_EQ(-3, getPointSize());
        // Drawing with the negative size must not fail, and text drawn at 10, 20 leaves the
        // current point at 0, 0.
        gw->drawString("still drawn", 10, 20);
        EXPECT_EQ(0, getCurrentX());
        EXPECT_EQ(0, getCurrentY());
        gw->setFont("Default-Plain-10");
    });
}

TEST_F(WindowTest, TextSitsOnItsBaselineAndMeasuresMatchTheInk) {
    double ascent = 0, descent = 0, height = 0, width = 0, wider = 0;
    onProgramThread([&] {
        gw->setFont("SansSerif-20");
        ascent = gw->getFontAscent();
        descent = gw->getFontDescent();
        height = gw->getFontHeight();
        width = gw->getStringWidth("HHHH");
        // Twice as many letters should be about twice as wide; the check below allows one pixel
        // for rounding.
        wider = textStringWidth(1, "HHHHHHHH");
        gw->drawString("HHHH", 10.4, 50);
        gw->setFont("Default-10");
    });
    EXPECT_GT(ascent, 10);
    EXPECT_GT(descent, 0);
    EXPECT_GE(height, ascent + descent);
    EXPECT_NEAR(2 * width, wider, 1);
    // The bounds start beyond the opposite edges, so the first ink pixel replaces all four. With
    // no ink at all bottom stays -1 and the baseline check fails.
    int top = 300, bottom = -1, left = 500, right = -1;
    for (int y = 0; y < 300; y++) {
        for (int x = 0; x < 500; x++) {
            if (bufferPixel(x, y) == kWhite) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    // A baseline at y = 50 lies below pixel row 49, so 49 is the last row the letters may touch.
    EXPECT_EQ(49, bottom) << "capital letters end on the baseline";
    EXPECT_GE(top, 50 - ascent);
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + width);
    // Four letters must span more than half the measured width, which a single glyph or a stray
    // mark would not.
    EXPECT_GT(right - left, width / 2);
}

TEST_F(WindowTest, BoldAndSerifFamiliesDrawDifferently) {
    const char* fonts[] = {"SansSerif-20", "SansSerif-Bold-20", "Serif-20", "Monospaced-20"};
    std::vector<int> inks;
    for (const char* font : fonts) {
        onProgramThread([&] {
            gw->clear();
            gw->setFont(font);
            gw->drawString("Wimpy glyphs", 10, 50);
        });
        // The text is counted after onProgramThread has joined its thread, so the drawing calls
        // are over. Only fully black pixels count.
        inks.push_back(countPixels(kBlack, 0, 0, 500, 100));
    }
    onProgramThread([] { gw->setFont("Default-10"); });
    for (size_t i = 0; i < inks.size(); i++) {
        EXPECT_GT(inks[i], 50) << fonts[i];
        // Each font is compared with those before it, six pairs for four fonts, so a family or
        // style that silently falls back to another one's glyphs gives equal counts and fails.
        for (size_t j = 0; j < i; j++) EXPECT_NE(inks[i], inks[j]) << fonts[i] << " and " << fonts[j];
    }
}

TEST_F(WindowTest, HugeAndTinySizesKeepMetricsPositive) {
    // The sizes run from the largest int down to -5, which the doubled hyphen in the last
    // description gives.
    for (const char* font : {"Default-Plain-100000", "Serif-Bold-2147483647", "SansSerif-1", "Monospaced-Plain--5"}) {
        onProgramThread([&] {
            gw->setFont(font);
            EXPECT_GT(gw->getFontAscent(), 0) << font;
            EXPECT_GE(gw->getFontDescent(), 0) << font;
            EXPECT_GT(gw->getFontHeight(), 0) << font;
            EXPECT_GE(gw->getStringWidth("W"), 0) << font;
            gw->drawString("W", 10, 100);
        });
    }
    onProgramThread([] {
        gw->setFont("Default-Plain-100000");
        // The font name keeps the size as it was asked for.
        EXPECT_EQ("Default-100000", gw->getFont());
        gw->setFont("Default-10");
    });
}

TEST_F(WindowTest, ClassicFamiliesTakeTheWidthsOfTheirMetricTwins) {
    if (!QFontDatabase::hasFamily("Liberation Serif")) GTEST_SKIP() << "Liberation fonts not installed";
    const struct {
        const char* description;
        const char* twin;
        bool bold;
    } cases[] = {
        {"Serif-18", "Liberation Serif", false},        {"Times New Roman-Bold-18", "Liberation Serif", true},
        {"System-Plain-18", "Liberation Sans", false},  {"Monospaced-18", "Liberation Mono", false},
        {"SansSerif-Bold-18", "Liberation Sans", true},
    };
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (const auto& c : cases) {
        QFont twin(c.twin);
        // The twin is set in pixels, so equal widths also show that size 18 in a description means
        // 18 pixels.
        twin.setPixelSize(18);
        twin.setBold(c.bold);
        const int expected = QFontMetrics(twin).horizontalAdvance(QString::fromStdString(text));
        double width = 0;
        onProgramThread([&] {
            gw->setFont(c.description);
            width = gw->getStringWidth(text);
            gw->setFont("Default-10");
        });
        EXPECT_EQ(expected, width) << c.description;
    }
}

// Text goes through a painter kept open between calls: each call still gets
// its own colour and font, text drawn after an update stays out of the
// shown frame, and the screen's painter draws on the screen only.
TEST_F(WindowTest, TextKeepsEachCallsColourAndFontAndItsOwnFrame) {
    onProgramThread([] {
        // Three texts are drawn with no update between them, changing first the colour and then
        // the font. Their rectangles do not overlap, so each can be checked alone.
        gw->setFont("SansSerif-20");
        gw->setColor("RED");
        gw->drawString("HHHH", 10, 50);
        gw->setColor("BLUE");
        gw->drawString("HHHH", 200, 50);
        gw->setFont("SansSerif-Bold-20");
        gw->drawString("HHHH", 10, 150);
        gw->setPainter(paintGreenText);
        gw->repaint();
    });
    ASSERT_TRUE(serveUntil([] { return pixelsWhere(true, 0, 0, 500, 100, isRed) > 0; }));
    // The painter's text is waited for separately, so that both the buffer's content and the
    // painter's drawing are on the screen before more is drawn.
    ASSERT_TRUE(serveUntil([] { return pixelsWhere(true, 0, 250, 150, 50, isInk) > 0; }));
    onProgramThread([] {
        // No repaint follows, so this text may appear in the buffer only.
        gw->drawString("HHHH", 300, 250);
        gw->setPainter(nullptr);
        gw->setFont("Default-10");
    });
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "buffer");
        EXPECT_GT(pixelsWhere(screen, 0, 20, 150, 40, isRed), 20);
        EXPECT_EQ(0, pixelsWhere(screen, 0, 20, 150, 40, isBlue));
        EXPECT_GT(pixelsWhere(screen, 190, 20, 150, 40, isBlue), 20);
        EXPECT_EQ(0, pixelsWhere(screen, 190, 20, 150, 40, isRed));
        // Both rectangles hold the same four letters at the same size, so more ink in the lower
        // one means that the bold font was used.
        EXPECT_GT(pixelsWhere(screen, 0, 120, 150, 40, isInk), pixelsWhere(screen, 0, 20, 150, 40, isInk));
    }
    EXPECT_EQ(0, pixelsWhere(false, 0, 250, 150, 50, isInk)) << "the screen's painter drew into the buffer";
    EXPECT_GT(pixelsWhere(false, 290, 220, 150, 40, isInk), 20);
    EXPECT_EQ(0, pixelsWhere(true, 290, 220, 150, 40, isInk)) << "text drawn after the update reached the screen";
}
