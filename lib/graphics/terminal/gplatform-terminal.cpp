// The drawing layer's backend for builds without a window system: no window
// can be made, and everything else does nothing.
#include "gbackend.h"

namespace gbackend {

bool canCreateWindow() { return false; }
bool createBuffer(int, int) { return false; }
void createWindow(int, int) {}
void requestUpdate() {}
// Stays 0 however often requestUpdate is called, since no request is counted.
unsigned long long updatesRequested() { return 0; }
void setTitle(const std::string&) {}
double screenWidth() { return 0; }
double screenHeight() { return 0; }
// The same 72 that the Qt backend answers when it has no screen.
int xResolution() { return 72; }
int yResolution() { return 72; }
bool drawingOnScreen() { return false; }
void setDrawingOnScreen(bool) {}

void eraseBuffer() {}
void drawLine(long long, long long, long long, long long, int) {}
void frameRect(const PixelRect&, int) {}
void fillRect(const PixelRect&, int) {}
void frameOval(const PixelRect&, int) {}
void fillOval(const PixelRect&, int) {}
void frameArc(const PixelRect&, int, int, int) {}
void fillArc(const PixelRect&, int, int, int) {}
void framePolygon(const std::vector<PixelPoint>&, int) {}
void fillPolygon(const std::vector<PixelPoint>&, int) {}

// No font list is consulted: a family counts as known as soon as its name is not empty.
bool fontKnown(const std::string& family) { return !family.empty(); }
void drawText(const TextSettings&, const std::string&, long long, long long, int) {}
FontMetrics fontMetrics(const TextSettings&) { return {0, 0, 0}; }
int textWidth(const TextSettings&, const std::string&) { return 0; }

// The path is not opened and the LoadedImage stays as the caller passed it.
ImageLoad loadImage(const std::string&, LoadedImage&) { return ImageLoad::NoDecoder; }
void drawImage(const LoadedImage&, long long, long long) {}

// The deadline is dropped, so no tick ever comes from here.
void armTimer(int, double) {}
void stopTimer(int) {}
int dragDistance() { return 10; }
void quitAfter(double) {}

// The reason string is left untouched, so false is all a caller learns.
bool saveShownImage(const std::string&, std::string*) { return false; }
void saveShownImageSoon(const std::string&) {}
bool saveWindowImage(const std::string&, std::string*) { return false; }
void awaitScreenUpdate() {}

// Pixel colours run from 0 to 0xFFFFFF, so -1 cannot be mistaken for one; the Qt backend gives it
// for points outside the image.
int pixelAt(bool, int, int) { return -1; }
int devicePixelAt(int, int) { return -1; }
std::string shownTitle() { return std::string(); }

}  // namespace gbackend
