// Fonts and text on Qt. The classic family names that programs use are
// rendered with the installed font closest in kind.
#include "gwindow-qt.h"

#include "gbackend.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSystemFontSize = 12;
constexpr int kLargestSize = 32767;
constexpr long long kTextLimit = 1 << 24;

struct Stand_in {
    const char* family;
    QFont::StyleHint hint;
};

constexpr Stand_in kStandIns[] = {
    {"Geneva", QFont::SansSerif},         {"System", QFont::System},
    {"Arial", QFont::SansSerif},          {"Helvetica", QFont::SansSerif},
    {"Helvetica Neue", QFont::SansSerif}, {"Times", QFont::Serif},
    {"Times New Roman", QFont::Serif},    {"Courier", QFont::Monospace},
    {"Courier New", QFont::Monospace},
};

const Stand_in* standInFor(const QString& family) {
    for (const Stand_in& standIn : kStandIns) {
        if (family.compare(QLatin1String(standIn.family), Qt::CaseInsensitive) == 0) return &standIn;
    }
    return nullptr;
}

QString genericFamily(QFont::StyleHint hint) {
    switch (hint) {
    case QFont::Serif: return QStringLiteral("DejaVu Serif");
    case QFont::Monospace: return QStringLiteral("DejaVu Sans Mono");
    default: return QStringLiteral("DejaVu Sans");
    }
}

QFont fontFor(const gbackend::TextSettings& settings) {
    const QString family = QString::fromUtf8(settings.family.c_str());
    QFont font;
    const Stand_in* standIn = QFontDatabase::hasFamily(family) ? nullptr : standInFor(family);
    if (standIn != nullptr) {
        font.setFamilies({genericFamily(standIn->hint)});
        font.setStyleHint(standIn->hint);
    } else {
        font.setFamilies({family});
    }
    font.setPixelSize(settings.size <= 0 ? kSystemFontSize : std::min(settings.size, kLargestSize));
    font.setBold(settings.style & 1);
    font.setItalic(settings.style & 2);
    return font;
}

QString textOf(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int clampedCoordinate(long long v) { return static_cast<int>(std::max(-kTextLimit, std::min(kTextLimit, v))); }

}  // namespace

namespace gbackend {

bool fontKnown(const std::string& family) {
    if (family.empty()) return false;
    const QString name = QString::fromUtf8(family.c_str());
    return standInFor(name) != nullptr || QFontDatabase::hasFamily(name);
}

void drawText(const TextSettings& settings, const std::string& text, long long x, long long y, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    QPainter painter(image);
    painter.setFont(fontFor(settings));
    painter.setPen(colorOf(rgb));
    painter.drawText(QPoint(clampedCoordinate(x), clampedCoordinate(y)), textOf(text));
}

FontMetrics fontMetrics(const TextSettings& settings) {
    const QFontMetrics metrics(fontFor(settings));
    return {metrics.ascent(), metrics.descent(), metrics.leading()};
}

int textWidth(const TextSettings& settings, const std::string& text) {
    return QFontMetrics(fontFor(settings)).horizontalAdvance(textOf(text));
}

}  // namespace gbackend
