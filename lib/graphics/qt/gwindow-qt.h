#ifndef TARVO_GRAPHICS_QT_GWINDOW_QT_H
#define TARVO_GRAPHICS_QT_GWINDOW_QT_H

#include <QColor>
#include <QImage>

namespace gbackend {

/// The image this thread draws on now: the screen inside an update,
/// otherwise the buffer; null before the buffer exists.
QImage* targetImage();
/// The opaque colour of the low 24 bits of rgb.
QColor colorOf(int rgb);
/// The image at its size in logical pixels (one sample per logical pixel).
QImage logicalImage(const QImage& image);

}  // namespace gbackend

#endif
