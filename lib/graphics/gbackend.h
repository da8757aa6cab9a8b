#ifndef TARVO_GRAPHICS_GBACKEND_H
#define TARVO_GRAPHICS_GBACKEND_H

#include <memory>
#include <string>
#include <vector>

/// The window system under the drawing layer. Drawing calls run under
/// osLock and go to the calling thread's target: the buffer, or the screen
/// while a screen update runs the painter. Colours are packed RGB.
namespace gbackend {

/// Whether a window can be made at all (a window system is running).
bool canCreateWindow();
/// Makes the white off-screen buffer; false when it cannot be made.
bool createBuffer(int width, int height);
/// Makes the window on the UI thread, shows it and moves the console below it.
void createWindow(int width, int height);
/// Asks the UI thread for one screen update soon; requests coalesce.
void requestUpdate();
/// How many screen updates have been requested so far.
unsigned long long updatesRequested();
/// Shows title in the window's title bar (on the UI thread).
void setTitle(const std::string& title);
/// The screen's width in pixels.
double screenWidth();
/// The screen's height in pixels.
double screenHeight();
/// The screen's horizontal dots per inch.
int xResolution();
/// The screen's vertical dots per inch.
int yResolution();

/// A rectangle of whole pixels covering width by height pixels from (x, y).
struct PixelRect {
    long long x, y, width, height;
};

/// A vertex of a polygon in pixels.
struct PixelPoint {
    long long x, y;
};

/// Whether this thread's drawing goes to the screen (inside a screen update).
bool drawingOnScreen();
/// Sends this thread's drawing to the screen or to the buffer.
void setDrawingOnScreen(bool onScreen);

/// Fills the whole buffer with white.
void eraseBuffer();
/// A one-pixel line with both ends included.
void drawLine(long long x0, long long y0, long long x1, long long y1, int rgb);
/// The one-pixel border just inside r.
void frameRect(const PixelRect& r, int rgb);
/// Every pixel of r.
void fillRect(const PixelRect& r, int rgb);
/// The one-pixel outline of the oval inscribed in r.
void frameOval(const PixelRect& r, int rgb);
/// The oval inscribed in r.
void fillOval(const PixelRect& r, int rgb);
/// Part of the inscribed oval; degrees counter-clockwise from 3 o'clock.
void frameArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb);
/// The wedge of the inscribed oval between the arc and the centre.
void fillArc(const PixelRect& r, int startDegrees, int sweepDegrees, int rgb);
/// The inner border of the area the closed path encloses (even-odd rule).
void framePolygon(const std::vector<PixelPoint>& points, int rgb);
/// The area the closed path encloses (even-odd rule).
void fillPolygon(const std::vector<PixelPoint>& points, int rgb);

/// Text settings: family as adopted, style bits (1 bold, 2 italic), size.
struct TextSettings {
    std::string family;
    int style;
    int size;
};

/// Line measures of a font in pixels.
struct FontMetrics {
    int ascent, descent, leading;
};

/// Whether the font system can render the family.
bool fontKnown(const std::string& family);
/// Draws UTF-8 text with the left end of its baseline at (x, y).
void drawText(const TextSettings& font, const std::string& text, long long x, long long y, int rgb);
/// The measures of the font.
FontMetrics fontMetrics(const TextSettings& font);
/// The advance width of the text.
int textWidth(const TextSettings& font, const std::string& text);

/// Decoded pixels, held by the backend.
class ImageData;

/// An image file after decoding.
struct LoadedImage {
    std::shared_ptr<const ImageData> data;
    int width = 0;
    int height = 0;
};

/// Result of decoding a file.
enum class ImageLoad {
    Loaded,
    NoDecoder,
    DecodeFailed
};

/// Decodes the file at path into image.
ImageLoad loadImage(const std::string& path, LoadedImage& image);
/// Draws image at its own size with its top-left corner at (x, y).
void drawImage(const LoadedImage& image, long long x, long long y);

/// Calls intervalTimerTicked(generation) on the UI thread once clockNow()
/// reaches deadline; replaces the firing armed before.
void armTimer(int generation, double deadline);
/// Cancels the firing of that generation.
void stopTimer(int generation);
/// The distance in pixels (summed over both axes) a press must move to become a drag.
int dragDistance();
/// Ends the application as Quit does, after the given delay (UI thread).
void quitAfter(double milliseconds);

/// Saves the picture the window shows now (UI thread); false without a window or when writing fails,
/// with the reason in reason when it is given.
bool saveShownImage(const std::string& path, std::string* reason = nullptr);
/// Saves the picture shown once the updates requested so far are done, without waiting (any thread).
void saveShownImageSoon(const std::string& path);
/// Brings the screen up to date and saves its picture, waiting for the result; false on failure,
/// with the reason in reason when it is given.
bool saveWindowImage(const std::string& path, std::string* reason = nullptr);
/// Waits until the screen updates requested so far are shown (from a thread other than the UI thread).
void awaitScreenUpdate();

/// For tests: the buffer's pixel (or the screen's when screen is true) as packed RGB; -1 outside.
int pixelAt(bool screen, int x, int y);
/// For tests: the buffer's pixel at device pixel (x, y) as packed RGB; -1 outside.
int devicePixelAt(int x, int y);
/// For tests: the title the window shows.
std::string shownTitle();

}  // namespace gbackend

#endif
