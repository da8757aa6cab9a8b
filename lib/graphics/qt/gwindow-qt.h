#ifndef TARVO_GRAPHICS_QT_GWINDOW_QT_H
#define TARVO_GRAPHICS_QT_GWINDOW_QT_H

#include <QColor>
#include <QImage>

class QFont;
class QPainter;

#include <string>

namespace gbackend {

/// The image this thread draws on now: the screen inside an update,
/// otherwise the buffer; null before the buffer exists.
QImage* targetImage();
/// The opaque colour of the low 24 bits of rgb.
QColor colorOf(int rgb);
/// The image at its size in logical pixels (one sample per logical pixel).
QImage logicalImage(const QImage& image);
/// A painter open on image, kept open for later calls from the same thread
/// on the same image; used under osLock.
QPainter& painterOn(QImage* image);
/// painterOn with the font (fontKey names it: the same key, the same font) and the pen colour set.
QPainter& textPainterOn(QImage* image, const QFont& font, const void* fontKey, int rgb);
/// Ends the kept painter: before its image is copied, replaced or shown (under osLock).
void endPainting();
/// Writes image to path in the format its ending names; false with the reason when any write fails.
bool writeImageFile(const QImage& image, const std::string& path, std::string* reason);

}  // namespace gbackend

#endif
