// Image files decoded with Qt's image readers.
#include "gwindow-qt.h"

#include "gbackend.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

class gbackend::ImageData {
public:
    explicit ImageData(QImage decoded)
        : image(std::move(decoded)),
          copied(image.format() == QImage::Format_RGB32 && image.devicePixelRatio() == 1),
          bits(image.constBits()),
          stride(image.bytesPerLine()),
          width(image.width()),
          height(image.height()) {}
    const QImage image;
    // Whether drawing it on an RGB32 target of ratio 1 is a copy; its pixels then.
    const bool copied;
    const uchar* const bits;
    const qsizetype stride;
    const long long width, height;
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

/// Copies rows rows of bytes bytes each, strides apart.
void copyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, long long rows, size_t bytes) {
    for (; rows > 0; rows--, to += toStride, from += fromStride) std::memcpy(to, from, bytes);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) inline __m256i load(const uchar* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void store(uchar* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

/// copyRows for rows of 32 bytes or more, without a call per row: up to
/// 128 bytes loaded, then stored (a store does not then hold up a load that
/// only seems to depend on it), the last 32 bytes overlapping the ones before.
__attribute__((target("avx2"))) void copyRowsWide(uchar* to, qsizetype toStride, const uchar* from,
                                                  qsizetype fromStride, long long rows, size_t bytes) {
    for (; rows > 0; rows--, to += toStride, from += fromStride) {
        size_t at = 0;
        for (; at + 128 <= bytes; at += 128) {
            const __m256i a = load(from + at), b = load(from + at + 32), c = load(from + at + 64),
                          d = load(from + at + 96);
            store(to + at, a);
            store(to + at + 32, b);
            store(to + at + 64, c);
            store(to + at + 96, d);
        }
        if (at == bytes) continue;
        // 1 to 127 bytes left: up to three whole pieces and the last 32.
        const size_t p0 = std::min(at, bytes - 32), p1 = std::min(at + 32, bytes - 32);
        const size_t p2 = std::min(at + 64, bytes - 32), p3 = bytes - 32;
        const __m256i a = load(from + p0), b = load(from + p1), c = load(from + p2), d = load(from + p3);
        store(to + p0, a);
        store(to + p1, b);
        store(to + p2, c);
        store(to + p3, d);
    }
}

const bool haveWideCopies = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

/// Copies the part of source at (x, y) that lands inside target, pixel for pixel.
void copyClipped(const gbackend::ImageData& source, QImage& target, long long x, long long y) {
    const long long left = std::max(0LL, x), top = std::max(0LL, y);
    const long long right = std::min<long long>(target.width(), x + source.width);
    const long long bottom = std::min<long long>(target.height(), y + source.height);
    if (left >= right || top >= bottom) return;
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(QRgb);
    const qsizetype toStride = target.bytesPerLine();
    uchar* to = target.bits() + top * toStride + left * static_cast<long long>(sizeof(QRgb));
    const uchar* from = source.bits + (top - y) * source.stride + (left - x) * static_cast<long long>(sizeof(QRgb));
#if defined(__x86_64__) && defined(__GNUC__)
    if (rowBytes >= 32 && haveWideCopies) {
        copyRowsWide(to, toStride, from, source.stride, bottom - top, rowBytes);
        return;
    }
#endif
    copyRows(to, toStride, from, source.stride, bottom - top, rowBytes);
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
    if (loaded.data->copied && target->format() == QImage::Format_RGB32 && target->devicePixelRatio() == 1) {
        copyClipped(*loaded.data, *target, x, y);
        return;
    }
    painterOn(target).drawImage(QPoint(clampedCoordinate(x), clampedCoordinate(y)), loaded.data->image);
}

}  // namespace gbackend
