// Each kind of shape, text and image drawn through GWindow against a bare
// QPainter drawing the same thing into a QImage of the window's size, the
// painter kept open over the calls as the window keeps its own. The two sides
// take turns, round by round, the first of a round alternating. Prints the
// median round's time per call of both, their ratio and the spread of the
// rounds' ratios, and how many pixels of one call differ between the two
// sides. The screen is timed at a device pixel ratio of 1, the common case.
// Names on the command line time only those kinds, over more rounds (for
// profiling).
#include "error.h"
#include "gwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

int Main() { return 0; }

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr int kCalls = 2000;
constexpr int kRounds = 11;
constexpr int kProfilingRounds = 201;

/// Position of call i: spread over the window.
int xOf(int i) { return (i * 37) % (kWidth - 120); }
int yOf(int i) { return (i * 23) % (kHeight - 80); }

/// Nanoseconds per call of one round.
double roundTime(const std::function<void(int)>& draw) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kCalls; i++) draw(i);
    return static_cast<double>(clock.nsecsElapsed()) / kCalls;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Pixels that differ between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size()) return -1;
    int count = 0;
    for (int y = 0; y < left.height(); y++) {
        for (int x = 0; x < left.width(); x++) count += left.pixel(x, y) != right.pixel(x, y);
    }
    return count;
}

QImage bare(kWidth, kHeight, QImage::Format_RGB32);

QPolygon star(int x, int y) {
    QPolygon p;
    p << QPoint(x, y + 30) << QPoint(x + 100, y + 30) << QPoint(x + 20, y + 80) << QPoint(x + 50, y)
      << QPoint(x + 80, y + 80);
    return p;
}

Vector<GPoint> starPoints() {
    Vector<GPoint> points;
    for (const QPoint& p : star(0, 0)) points.add(GPoint(p.x(), p.y()));
    return points;
}

/// What the peer's painter draws with.
enum class Tools {
    Pen,
    Brush
};

struct Kind {
    const char* name;
    Tools tools;
    std::function<void(GWindow&, int)> library;
    std::function<void(QPainter&, int)> peer;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    _errorsAreCatchable = true;
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QImage sprite(32, 32, QImage::Format_RGB32);
    sprite.fill(Qt::blue);
    QDir::setCurrent(folder.path());
    const QString spritePath = QStringLiteral("sprite.png");
    sprite.save(spritePath);
    QApplication::processEvents();
    GWindow* gw = nullptr;
    std::thread([&] { gw = new GWindow(kWidth, kHeight); }).join();
    QApplication::processEvents();
    gw->setColor("RED");
    const Vector<GPoint> points = starPoints();
    const QString text = QStringLiteral("Score: 12345 lives 3");
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    // Decoded once into the format a painter draws fastest onto RGB32:
    // RGB32 when opaque, premultiplied ARGB32 otherwise.
    const QImage read(spritePath);
    const QImage decoded =
        read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    gw->setFont("SansSerif-14");
    const std::string spriteName = spritePath.toStdString();

    const Kind kinds[] = {
        {"drawLine", Tools::Pen, [](GWindow& w, int i) { w.drawLine(xOf(i), yOf(i), xOf(i) + 100, yOf(i) + 60); },
         [](QPainter& p, int i) { p.drawLine(xOf(i), yOf(i), xOf(i) + 100, yOf(i) + 60); }},
        {"drawRect", Tools::Pen, [](GWindow& w, int i) { w.drawRect(xOf(i), yOf(i), 100, 60); },
         [](QPainter& p, int i) { p.drawRect(xOf(i), yOf(i), 100, 60); }},
        {"fillRect", Tools::Brush, [](GWindow& w, int i) { w.fillRect(xOf(i), yOf(i), 100, 60); },
         [](QPainter& p, int i) { p.fillRect(xOf(i), yOf(i), 101, 61, Qt::red); }},
        {"drawOval", Tools::Pen, [](GWindow& w, int i) { w.drawOval(xOf(i), yOf(i), 100, 60); },
         [](QPainter& p, int i) { p.drawEllipse(xOf(i), yOf(i), 100, 60); }},
        {"fillOval", Tools::Brush, [](GWindow& w, int i) { w.fillOval(xOf(i), yOf(i), 100, 60); },
         [](QPainter& p, int i) { p.drawEllipse(xOf(i), yOf(i), 101, 61); }},
        {"drawArc", Tools::Pen, [](GWindow& w, int i) { w.drawArc(xOf(i), yOf(i), 100, 60, 30, 240); },
         [](QPainter& p, int i) { p.drawArc(xOf(i), yOf(i), 100, 60, 30 * 16, 240 * 16); }},
        {"fillArc", Tools::Brush, [](GWindow& w, int i) { w.fillArc(xOf(i), yOf(i), 100, 60, 30, 240); },
         [](QPainter& p, int i) { p.drawPie(xOf(i), yOf(i), 101, 61, 30 * 16, 240 * 16); }},
        {"drawPolygon", Tools::Pen, [&](GWindow& w, int i) { w.drawPolygon(points, xOf(i), yOf(i)); },
         [](QPainter& p, int i) { p.drawPolygon(star(xOf(i), yOf(i)), Qt::OddEvenFill); }},
        {"fillPolygon", Tools::Brush, [&](GWindow& w, int i) { w.fillPolygon(points, xOf(i), yOf(i)); },
         [](QPainter& p, int i) { p.drawPolygon(star(xOf(i), yOf(i)), Qt::OddEvenFill); }},
        {"drawString", Tools::Pen, [](GWindow& w, int i) { w.drawString("Score: 12345 lives 3", xOf(i), yOf(i) + 20); },
         [&](QPainter& p, int i) { p.drawText(xOf(i), yOf(i) + 20, text); }},
        {"drawImage", Tools::Pen, [&](GWindow& w, int i) { w.drawImage(spriteName, xOf(i), yOf(i)); },
         [&](QPainter& p, int i) { p.drawImage(xOf(i), yOf(i), decoded); }},
    };
    std::printf(
        "GWindow: the library's public calls, pen RED, font SansSerif-14, image by file name\n"
        "QPainter: one painter open on a 500x300 RGB32 QImage for all calls, antialiasing off; outlines\n"
        "  with a red pen of width 1, fills with a red brush and no pen; the same font; the image\n"
        "  decoded once into a QImage of format %s\n",
        decoded.format() == QImage::Format_RGB32 ? "RGB32" : "ARGB32_Premultiplied");
    const std::vector<std::string> only(argv + 1, argv + argc);
    const int rounds = only.empty() ? kRounds : kProfilingRounds;
    std::printf("device pixel ratio %g, median of %d rounds of %d calls, (pin it to one core with taskset)\n",
                QGuiApplication::primaryScreen()->devicePixelRatio(), rounds, kCalls);
    std::printf("%-12s %10s %10s %7s %13s %9s\n", "shape", "GWindow ns", "QPainter", "ratio", "round ratios",
                "px differ");
    double worst = 0;
    for (const Kind& kind : kinds) {
        if (!only.empty() && std::find(only.begin(), only.end(), kind.name) == only.end()) continue;
        // The peer's painter, set up as a skilled program would: a one-pixel
        // solid pen for outlines, only a brush for fills (a pen would stroke
        // the outline as well), the font; open for the whole kind. Filled
        // ovals and wedges cover width + 1 by height + 1 pixels, as ours do.
        const auto setUp = [&](QPainter& painter) {
            painter.setPen(kind.tools == Tools::Brush ? QPen(Qt::NoPen) : QPen(Qt::red, 1));
            if (kind.tools == Tools::Brush) painter.setBrush(Qt::red);
            painter.setFont(font);
        };
        // One call of each side on white, compared pixel for pixel.
        int differing = -1;
        if (only.empty()) {
            gw->clear();
            kind.library(*gw, 0);
            gw->repaint();
            QApplication::processEvents();
            saveGraphicsImage("library.png");
            bare.fill(Qt::white);
            {
                QPainter painter(&bare);
                setUp(painter);
                kind.peer(painter, 0);
            }
            differing = differingPixels(QImage(QStringLiteral("library.png")), bare);
        }
        QPainter painter(&bare);
        setUp(painter);
        std::vector<double> libraryRounds, peerRounds, ratios;
        for (int round = 0; round < rounds; round++) {
            const auto timeLibrary = [&] { libraryRounds.push_back(roundTime([&](int i) { kind.library(*gw, i); })); };
            const auto timePeer = [&] { peerRounds.push_back(roundTime([&](int i) { kind.peer(painter, i); })); };
            if (round % 2 == 0) {
                timeLibrary();
                timePeer();
            } else {
                timePeer();
                timeLibrary();
            }
            ratios.push_back(libraryRounds.back() / peerRounds.back());
        }
        painter.end();
        const double library = median(libraryRounds), peer = median(peerRounds);
        std::sort(ratios.begin(), ratios.end());
        // The middle half of the rounds' ratios.
        const double low = ratios[ratios.size() / 4], high = ratios[ratios.size() * 3 / 4];
        worst = std::max(worst, library / peer);
        std::printf("%-12s %10.0f %10.0f %7.2f %6.2f-%-6.2f %9d\n", kind.name, library, peer, library / peer, low, high,
                    differing);
    }
    std::printf("worst ratio %.2f\n", worst);
    std::fflush(stdout);
    if (!only.empty()) std::_Exit(0);

    // Image files: bounds of a large image, and a damaged file drawn again
    // and again, against decoding the file as a plain program would.
    QImage large(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); y++) {
        for (int x = 0; x < large.width(); x++) large.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    }
    large.save("large.png");
    // A GIF that claims 5000 by 5000 pixels and holds a few bytes of them.
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(static_cast<char>(v & 255)).append(static_cast<char>(v >> 8)); };
    le16(5000);
    le16(5000);
    gif.append("\xF7\x00\x00", 3).append(QByteArray(768, '\0')).append(',');
    for (int v : {0, 0, 5000, 5000}) le16(v);
    gif.append("\x00\x08", 2);
    for (int i = 0; i < 2550; i++) gif.append(static_cast<char>(i % 255));
    QFile damaged("damaged.gif");
    damaged.open(QIODevice::WriteOnly);
    damaged.write(gif);
    damaged.close();
    const auto msPerCall = [](int calls, const std::function<void()>& call) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < calls; i++) call();
        return static_cast<double>(clock.nsecsElapsed()) / calls / 1e6;
    };
    const double bounds = msPerCall(200, [&] { gw->getImageBounds("large.png"); });
    const double decodeLarge = msPerCall(5, [] { QImageReader("large.png").read(); });
    std::printf("getImageBounds 1000x1000 PNG: %.3f ms, decoding it: %.2f ms, ratio %.3f\n", bounds, decodeLarge,
                bounds / decodeLarge);
    const double pair = msPerCall(50, [&] {
        try {
            gw->getImageBounds("damaged.gif");
            gw->drawImage("damaged.gif", 0, 0);
        } catch (const ErrorException&) {}
    });
    const double decodeDamaged = msPerCall(5, [] { QImageReader("damaged.gif").read(); });
    std::printf("damaged GIF, getImageBounds + drawImage: %.3f ms, one decoding attempt: %.2f ms, ratio %.3f\n", pair,
                decodeDamaged, pair / decodeDamaged);
    std::fflush(stdout);
    std::_Exit(0);
}
