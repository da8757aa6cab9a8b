// The screen shows whole frames only: a clear-draw-pause(0) animation, watched
// after every turn of the event loop, never shows a half-drawn frame.
#include "windowfixture.h"

#include "gplatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kBands = 10;
constexpr int kBandHeight = 30;

/// Frame n paints every band in its own colour, after clearing to white.
int frameColor(int n) { return 0x010000 * (n % 200 + 1) + 0x37; }

/// The frame the screen shows: its number's colour, or -1 when the bands differ.
int shownFrameColor() {
    const int first = screenPixel(250, kBandHeight / 2);
    for (int band = 1; band < kBands; band++) {
        if (screenPixel(250, band * kBandHeight + kBandHeight / 2) != first) return -1;
    }
    return first;
}

}  // namespace

TEST_F(WindowTest, PauseZeroAnimationNeverShowsAHalfDrawnFrame) {
    constexpr int kFramesToWatch = 1000;
    std::atomic<bool> stop{false};
    int last = shownFrameColor();
    std::thread program([&] {
        for (int n = 0; !stop; n++) {
            gw->clear();
            char color[8];
            std::snprintf(color, sizeof color, "#%06X", frameColor(n));
            gw->setColor(color);
            for (int band = 0; band < kBands; band++) gw->fillRect(0, band * kBandHeight, 499, kBandHeight - 1);
            pause(0);
        }
    });
    int seen = 0, torn = 0;
    QElapsedTimer clock;
    clock.start();
    while (seen < kFramesToWatch && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int shown = shownFrameColor();
        if (shown == last) continue;
        last = shown;
        seen++;
        if (shown == -1 || shown == kWhite) torn++;
    }
    stop = true;
    program.join();
    EXPECT_EQ(kFramesToWatch, seen);
    EXPECT_EQ(0, torn) << "torn frames among " << seen;
}
