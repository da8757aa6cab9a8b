// Image files decoded with Qt's image readers.
#include "gwindow-qt.h"

#include "gbackend.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

class gbackend::ImageData {
public:
    explicit ImageData(QImage decoded) : image(std::move(decoded)) {}
    const QImage image;
};

namespace {
constexpr long long kImageLimit = 1 << 24;

int clampedCoordinate(long long v) { return static_cast<int>(std::max(-kImageLimit, std::min(kImageLimit, v))); }
}  // namespace

namespace gbackend {

ImageLoad loadImage(const std::string& path, LoadedImage& loaded) {
    QImageReader reader(QString::fromLocal8Bit(path.c_str()));
    if (!reader.canRead()) return ImageLoad::NoDecoder;
    QImage image = reader.read();
    if (image.isNull()) return ImageLoad::DecodeFailed;
    loaded.width = image.width();
    loaded.height = image.height();
    loaded.data = std::make_shared<const ImageData>(std::move(image));
    return ImageLoad::Loaded;
}

void drawImage(const LoadedImage& loaded, long long x, long long y) {
    QImage* target = targetImage();
    if (target == nullptr || loaded.data == nullptr) return;
    QPainter painter(target);
    painter.drawImage(QPoint(clampedCoordinate(x), clampedCoordinate(y)), loaded.data->image);
}

}  // namespace gbackend
