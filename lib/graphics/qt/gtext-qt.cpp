// Fonts and text on Qt. The classic family names that programs use are
// rendered with the installed font of the same widths, or the closest in kind.
#include "gwindow-qt.h"

#include "gbackend.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

// Pixel size used by makeFont when the requested size is zero or negative.
constexpr int kSystemFontSize = 12;
// Larger sizes overflow the font system's metrics.
constexpr int kLargestSize = 4096;
// Text positions are held within plus or minus 16777216, which fits the int coordinates of QPoint.
constexpr long long kTextLimit = 1 << 24;

enum class Kind {
    Sans,
    Serif,
    Mono,
    System
};

struct StandIn {
    const char* family;
    Kind kind;
};

// Names are matched without regard to case, so "geneva" finds the first entry. An entry also makes
// its name count as known in familyInstalled.
constexpr StandIn kStandIns[] = {
    {"Geneva", Kind::Sans},           {"System", Kind::System},       {"Arial", Kind::Sans},
    {"Helvetica", Kind::Sans},        {"Helvetica Neue", Kind::Sans}, {"Times", Kind::Serif},
    {"Times New Roman", Kind::Serif}, {"Courier", Kind::Mono},        {"Courier New", Kind::Mono},
};

// Returns a pointer into the constant table, valid for the whole run, or null when the name is not
// listed.
const StandIn* standInFor(const QString& family) {
    for (const StandIn& standIn : kStandIns) {
        if (family.compare(QLatin1String(standIn.family), Qt::CaseInsensitive) == 0) return &standIn;
    }
    return nullptr;
}

/// The installed family for a kind: the metric-compatible Liberation fonts
/// when present, DejaVu otherwise.
QString familyOfKind(Kind kind) {
    struct Choice {
        const char* preferred;
        const char* fallback;
    };
    // Indexed by the numeric value of Kind, so the rows must keep the order Sans, Serif, Mono,
    // System.
    static const Choice kChoices[] = {{"Liberation Sans", "DejaVu Sans"},
                                      {"Liberation Serif", "DejaVu Serif"},
                                      {"Liberation Mono", "DejaVu Sans Mono"},
                                      {"Liberation Sans", "DejaVu Sans"}};
    const Choice& choice = kChoices[static_cast<int>(kind)];
    const QString preferred = QLatin1String(choice.preferred);
    // Only the preferred family is looked up; the fallback name is returned without checking that
    // it is installed.
    return QFontDatabase::hasFamily(preferred) ? preferred : QString(QLatin1String(choice.fallback));
}

QFont::StyleHint hintOf(Kind kind) {
    switch (kind) {
    case Kind::Serif: return QFont::Serif;
    case Kind::Mono: return QFont::Monospace;
    case Kind::System: return QFont::System;
    case Kind::Sans: break;
    }
    return QFont::SansSerif;
}

/// Fonts are resolved once per family and per description; the font system's
/// lookups are slow. Used under the drawing lock, guarded on their own as well.
std::mutex cacheLock;
// Holds negative answers too, so an unknown family is looked up only once. Guarded by cacheLock.
std::map<std::string, bool> knownFamilies;

struct CachedFont {
    QFont font;
    QFontMetrics metrics;
};
// Keyed by family, style bits and requested size. The unique_ptr keeps each entry at a fixed
// address, which fontFor remembers per thread and drawText uses as the font's identity.
std::map<std::tuple<std::string, int, int>, std::unique_ptr<CachedFont>> fonts;

bool familyInstalled(const std::string& family) {
    // Entries never change once made, so each thread keeps its last answer.
    thread_local std::string lastFamily;
    thread_local bool lastInstalled = false;
    // An empty lastFamily means nothing is remembered yet.
    if (!lastFamily.empty() && family == lastFamily) return lastInstalled;
    std::lock_guard<std::mutex> lock(cacheLock);
    auto found = knownFamilies.find(family);
    if (found == knownFamilies.end()) {
        const QString name = QString::fromUtf8(family.c_str());
        found = knownFamilies.emplace(family, standInFor(name) != nullptr || QFontDatabase::hasFamily(name)).first;
    }
    lastFamily = family;
    lastInstalled = found->second;
    return found->second;
}

// Runs while fontFor holds cacheLock. That mutex is not recursive, so calling familyInstalled from
// here would lock it twice.
QFont makeFont(const gbackend::TextSettings& settings) {
    const QString family = QString::fromUtf8(settings.family.c_str());
    QFont font;
    const StandIn* standIn = QFontDatabase::hasFamily(family) ? nullptr : standInFor(family);
    if (standIn != nullptr) {
        font.setFamilies({familyOfKind(standIn->kind)});
        font.setStyleHint(hintOf(standIn->kind));
    } else {
        font.setFamilies({family});
    }
    // Size 0 gives 12 pixels, 20 stays 20, and 5000 is cut to 4096.
    font.setPixelSize(settings.size <= 0 ? kSystemFontSize : std::min(settings.size, kLargestSize));
    // Bit 0 of style is bold and bit 1 italic, so 3 is both.
    font.setBold(settings.style & 1);
    font.setItalic(settings.style & 2);
    return font;
}

const CachedFont& fontFor(const gbackend::TextSettings& settings) {
    // Fonts are never removed, so each thread keeps the last one it used.
    thread_local const CachedFont* last = nullptr;
    thread_local gbackend::TextSettings lastSettings;
    // Other bits are dropped so that they don't split the cache: styles 1 and 5 share one entry.
    const int style = settings.style & 3;
    if (last != nullptr && lastSettings.size == settings.size && lastSettings.style == style &&
        lastSettings.family == settings.family) {
        return *last;
    }
    std::lock_guard<std::mutex> lock(cacheLock);
    // The first request for a key creates a null slot, filled below. The size is the one
    // requested, so 0 and 12 get separate entries although both render at 12 pixels.
    auto& slot = fonts[std::make_tuple(settings.family, style, settings.size)];
    if (slot == nullptr) {
        const QFont font = makeFont(settings);
        slot.reset(new CachedFont{font, QFontMetrics(font)});
    }
    last = slot.get();
    lastSettings = {settings.family, style, settings.size};
    return *slot;
}

QString textOf(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Clamps before narrowing, since a plain cast of a value such as 1LL << 40 would lose its high
// bits.
int clampedCoordinate(long long v) { return static_cast<int>(std::max(-kTextLimit, std::min(kTextLimit, v))); }

}  // namespace

namespace gbackend {

bool fontKnown(const std::string& family) { return !family.empty() && familyInstalled(family); }

// The point (x, y) is the left end of the text's baseline, not its top corner. Without a target
// image nothing is drawn.
void drawText(const TextSettings& settings, const std::string& text, long long x, long long y, int rgb) {
    QImage* image = targetImage();
    if (image == nullptr) return;
    const CachedFont& font = fontFor(settings);
    // The cache entry's address serves as the font key: textPainterOn skips setFont while the same
    // entry is in use.
    textPainterOn(image, font.font, &font, rgb)
        .drawText(QPoint(clampedCoordinate(x), clampedCoordinate(y)), textOf(text));
}

FontMetrics fontMetrics(const TextSettings& settings) {
    const QFontMetrics& metrics = fontFor(settings).metrics;
    return {metrics.ascent(), metrics.descent(), metrics.leading()};
}

// Measures the advance, where following text would start, rather than the extent of the painted
// pixels. It needs no target image.
int textWidth(const TextSettings& settings, const std::string& text) {
    return fontFor(settings).metrics.horizontalAdvance(textOf(text));
}

}  // namespace gbackend
