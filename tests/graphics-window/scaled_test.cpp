// The window on a screen scaled by 2: the buffer holds device pixels, the
// pixel rules hold in window pixels, and lines and text have detail finer
// than a window pixel.
#include "windowfixture.h"

#include "gbackend.h"

#include <QImage>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Before the application starts, which happens in the first suite's set-up.
const bool scaledScreen = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

// Takes device coordinates, unlike bufferPixel, and gives -1 outside the buffer.
int device(int x, int y) { return gbackend::devicePixelAt(x, y); }

struct Ink {
    int count = 0;
    // Starting values that any pixel replaces; with no ink they stay, and the bounds checks fail.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};

/// The black device pixels of the 1000 by 600 buffer.
Ink blackInk() {
    Ink ink;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 1000; x++) {
            if (device(x, y) != kBlack) continue;
            ink.count++;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

/// The number of 2 by 2 device blocks whose four pixels are not all alike.
int mixedBlocks() {
    int mixed = 0;
    // Steps of two line the blocks up with window pixels, so a shape painted in whole window
    // pixels scores 0.
    for (int y = 0; y < 600; y += 2) {
        for (int x = 0; x < 1000; x += 2) {
            const int first = device(x, y);
            // The comparison adds 0 or 1, so a block counts once however many of its pixels
            // differ.
            mixed += device(x + 1, y) != first || device(x, y + 1) != first || device(x + 1, y + 1) != first;
        }
    }
    return mixed;
}

}  // namespace

TEST_F(WindowTest, BufferHasTwiceTheWindowsPixelsOnEachSide) {
    // Shows only that the variable was set; the device reads below show that the scale took
    // effect.
    ASSERT_TRUE(scaledScreen);
    EXPECT_EQ(kWhite, device(999, 599));
    EXPECT_EQ(-1, device(1000, 0));
    EXPECT_EQ(-1, device(0, 600));
    onProgramThread([] {
        EXPECT_EQ(500, gw->getWidth());
        EXPECT_EQ(300, gw->getHeight());
    });
}

TEST_F(WindowTest, RectanglesCoverTheDevicePixelsOfTheirWindowPixels) {
    const struct {
        const char* name;
        void (*draw)(GWindow&);
        // Inclusive device bounds: window pixel n covers device pixels 2n and 2n + 1, so columns
        // 10 to 19 become 20 to 39. The 4 by 2 outline has 12 window pixels of four device pixels
        // each, 48 in all. A count of -1 is not checked.
        int left, top, right, bottom, count;
    } cases[] = {
        {"filled 9 by 9 is 10 by 10 window pixels", [](GWindow& w) { w.fillRect(10, 10, 9, 9); }, 20, 20, 39, 39, 400},
        {"outline two device pixels wide", [](GWindow& w) { w.drawRect(20, 30, 4, 2); }, 40, 60, 49, 65, 48},
        {"line with both ends", [](GWindow& w) { w.drawLine(10, 20, 15, 20); }, 20, 40, 31, 41, 24},
        {"oval inside its rectangle", [](GWindow& w) { w.fillOval(100, 50, 40, 20); }, 200, 100, 281, 141, -1},
    };
    for (const auto& c : cases) {
        onProgramThread([&] {
            gw->clear();
            c.draw(*gw);
        });
        const Ink ink = blackInk();
        EXPECT_EQ(c.left, ink.left) << c.name;
        EXPECT_EQ(c.top, ink.top) << c.name;
        EXPECT_EQ(c.right, ink.right) << c.name;
        EXPECT_EQ(c.bottom, ink.bottom) << c.name;
        if (c.count >= 0) {
            EXPECT_EQ(c.count, ink.count) << c.name;
        }
    }
}

TEST_F(WindowTest, LinesOvalsAndTextHaveDetailInsideWindowPixels) {
    const struct {
        const char* name;
        void (*draw)(GWindow&);
    } cases[] = {
        {"shallow line", [](GWindow& w) { w.drawLine(0, 0, 300, 70); }},
        {"oval outline", [](GWindow& w) { w.drawOval(50, 50, 200, 120); }},
        {"text", [](GWindow& w) { w.drawString("Sharp", 20, 100); }},
    };
    for (const auto& c : cases) {
        onProgramThread([&] {
            gw->clear();
            c.draw(*gw);
        });
        // Painting in whole window pixels would give 0, so more than 10 mixed blocks shows finer
        // edges.
        EXPECT_GT(mixedBlocks(), 10) << c.name;
    }
}

TEST_F(WindowTest, SavedPictureKeepsTheWindowsSize) {
    onProgramThread([] {
        gw->fillRect(10, 10, 9, 9);
        saveGraphicsImage("scaled.png");
    });
    const QImage saved("scaled.png");
    EXPECT_EQ(500, saved.width());
    EXPECT_EQ(300, saved.height());
    // The rectangle ends at window pixel 19, so 19 is black and 20 white; a picture saved at
    // device size would put that edge at 39.
    EXPECT_EQ(qRgb(0, 0, 0), saved.pixel(19, 19));
    EXPECT_EQ(qRgb(255, 255, 255), saved.pixel(20, 19));
    // Reached even after a failed check above, since EXPECT macros do not leave the test.
    std::remove("scaled.png");
}
