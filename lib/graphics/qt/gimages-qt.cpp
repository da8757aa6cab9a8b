// Image files decoded with Qt's image readers.
#include "gwindow-qt.h"

#include "gbackend.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>

class gbackend::ImageData {
public:
    explicit ImageData(QImage decoded) : image(std::move(decoded)) {}
    const QImage image;
};

namespace {
constexpr long long kImageLimit = 1 << 24;

int clampedCoordinate(long long v) { return static_cast<int>(std::max(-kImageLimit, std::min(kImageLimit, v))); }

/// Whether every pixel of an image with an alpha channel is opaque.
bool allOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); y++) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x++) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

/// Opaque 32-bit images are kept without their alpha channel: drawn, they are copies.
QImage withoutNeedlessAlpha(QImage image) {
    const bool argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    if (argb && allOpaque(image)) image.convertTo(QImage::Format_RGB32);
    return image;
}

/// Copies the part of source at (x, y) that lands inside target, pixel for pixel.
void copyClipped(const QImage& source, QImage& target, long long x, long long y) {
    const long long left = std::max(0LL, x), top = std::max(0LL, y);
    const long long right = std::min<long long>(target.width(), x + source.width());
    const long long bottom = std::min<long long>(target.height(), y + source.height());
    if (left >= right || top >= bottom) return;
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(QRgb);
    const qsizetype toStride = target.bytesPerLine(), fromStride = source.bytesPerLine();
    uchar* to = target.bits() + top * toStride + left * static_cast<long long>(sizeof(QRgb));
    const uchar* from = source.constBits() + (top - y) * fromStride + (left - x) * static_cast<long long>(sizeof(QRgb));
    for (long long row = top; row < bottom; row++, to += toStride, from += fromStride) std::memcpy(to, from, rowBytes);
}

}  // namespace

namespace gbackend {

ImageLoad loadImage(const std::string& path, LoadedImage& loaded) {
    QImageReader reader(QString::fromLocal8Bit(path.c_str()));
    if (!reader.canRead()) return ImageLoad::NoDecoder;
    QImage image = reader.read();
    if (image.isNull()) return ImageLoad::DecodeFailed;
    loaded.width = image.width();
    loaded.height = image.height();
    loaded.data = std::make_shared<const ImageData>(withoutNeedlessAlpha(std::move(image)));
    return ImageLoad::Loaded;
}

void drawImage(const LoadedImage& loaded, long long x, long long y) {
    QImage* target = targetImage();
    if (target == nullptr || loaded.data == nullptr) return;
    const QImage& source = loaded.data->image;
    if (source.format() == QImage::Format_RGB32 && target->format() == QImage::Format_RGB32 &&
        source.devicePixelRatio() == 1 && target->devicePixelRatio() == 1) {
        copyClipped(source, *target, x, y);
        return;
    }
    painterOn(target).drawImage(QPoint(clampedCoordinate(x), clampedCoordinate(y)), loaded.data->image);
}

}  // namespace gbackend
