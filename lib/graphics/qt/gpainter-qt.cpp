// One painter kept open on the drawing target between text and image calls:
// opening a painter costs more than drawing a short string. It is ended
// before its image is copied, replaced or shown.
#include "gwindow-qt.h"

#include "gplatformstate.h"

#include <QPainter>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct KeptPainter {
    QPainter painter;
    QImage* image = nullptr;
    std::thread::id thread;
    const void* font = nullptr;
    QRgb pen = 0;
};

// Never destroyed: the images it may be open on are destroyed at exit in any order.
KeptPainter* const kept = new KeptPainter;

/// Ends the painter before the images are destroyed at exit (a painted
/// image warns when destroyed), unless another thread is drawing.
void endPaintingAtExit() {
    std::unique_lock<gplatform::DrawingMutex> lock(gplatform::osLock, std::try_to_lock);
    if (lock.owns_lock()) gbackend::endPainting();
}

}  // namespace

namespace gbackend {

QPainter& painterOn(QImage* image) {
    if (kept->painter.isActive() && kept->image == image && kept->thread == std::this_thread::get_id()) {
        return kept->painter;
    }
    endPainting();
    // Registered after the images were made, so it runs before they are destroyed.
    static const bool endsAtExit = std::atexit(endPaintingAtExit) == 0;
    (void)endsAtExit;
    kept->painter.begin(image);
    kept->image = image;
    kept->thread = std::this_thread::get_id();
    return kept->painter;
}

QPainter& textPainterOn(QImage* image, const QFont& font, const void* fontKey, int rgb) {
    QPainter& painter = painterOn(image);
    if (kept->font != fontKey) {
        painter.setFont(font);
        kept->font = fontKey;
    }
    const QColor color = colorOf(rgb);
    if (kept->pen != color.rgba()) {
        painter.setPen(color);
        kept->pen = color.rgba();
    }
    return painter;
}

void endPainting() {
    if (kept->painter.isActive()) kept->painter.end();
    kept->image = nullptr;
    kept->font = nullptr;
    kept->pen = 0;
}

}  // namespace gbackend
