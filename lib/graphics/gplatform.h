#ifndef TARVO_GRAPHICS_GPLATFORM_H
#define TARVO_GRAPHICS_GPLATFORM_H

#include <string>

#include "gevents.h"
#include "gtypes.h"
#include "private/vectorclass.h"

class GPainter;

/// The drawing layer behind GWindow. It has no fields: the state is
/// process-wide. Identifiers: 1 a live window, 0 a closed GWindow, -1 the
/// window handed to a painter (drawing lands on the screen).
class GPlatform {
public:
    /// Makes the one window and its buffer the first time; answers 1.
    int createGWindow(double width, double height);
    /// Does nothing: the window stays up until the application ends.
    void closeGWindow(int id);
    /// Does nothing.
    void setVisible(int id, bool flag);
    /// Answers true.
    bool isVisible(int id);
    /// Asks for the buffer to be copied to the screen.
    void repaint(int id);
    /// Erases the buffer to white.
    void clear(int id);
    /// The width given to the first createGWindow.
    double getWindowWidth(int id);
    /// The height given to the first createGWindow.
    double getWindowHeight(int id);
    /// Stores the title and shows it in the window's title bar.
    void setWindowTitle(int id, std::string title);
    /// The stored title, "Graphics Window" until one is set.
    std::string getWindowTitle(int id);
    /// Installs painter (owned from now on; may be null), deleting the one before.
    void setPainter(GPainter* painter);

    /// The pen colour as packed RGB.
    int getColor(int id);
    /// Sets the pen colour from packed RGB.
    void setColor(int id, int color);
    /// Pushes the pen colour and the font family.
    void saveGraphicsState(int id);
    /// Pops the pen colour and the font family pushed last.
    void restoreGraphicsState(int id);

    /// A line from (x0, y0) to (x1, y1), both ends included.
    void drawLine(int id, double x0, double y0, double x1, double y1);
    /// The outline of the rectangle, width + 1 by height + 1 pixels.
    void drawRect(int id, double x, double y, double width, double height);
    /// The filled rectangle, width + 1 by height + 1 pixels.
    void fillRect(int id, double x, double y, double width, double height);
    /// The outline of the oval inscribed in the rectangle.
    void drawOval(int id, double x, double y, double width, double height);
    /// The filled oval inscribed in the rectangle.
    void fillOval(int id, double x, double y, double width, double height);
    /// Part of the inscribed oval; degrees counter-clockwise from 3 o'clock.
    void drawArc(int id, double x, double y, double width, double height, double start, double sweep);
    /// The wedge between the arc and the oval's centre.
    void fillArc(int id, double x, double y, double width, double height, double start, double sweep);
    /// The border of the area enclosed by the points shifted by (dx, dy).
    void drawPolygon(int id, const Vector<GPoint>& polygon, double dx, double dy);
    /// The area enclosed by the points shifted by (dx, dy), even-odd rule.
    void fillPolygon(int id, const Vector<GPoint>& polygon, double dx, double dy);

    /// Changes family, style and size from a description such as "Serif-Bold-18".
    void setFont(int id, std::string font);
    /// The current settings as a description, e.g. "Default-10".
    std::string getFont(int id);
    /// Draws str with the left end of its baseline at (x, y).
    void drawString(int id, std::string str, double x, double y);
    /// The current font's ascent in pixels.
    double getFontAscent(int id);
    /// The current font's descent in pixels.
    double getFontDescent(int id);
    /// Ascent + descent + leading.
    double getFontHeight(int id);
    /// The advance width of str in the current font.
    double getStringWidth(int id, std::string str);

    /// Loads the image file name and answers its index in the image table.
    int openImage(std::string name);
    /// The width of a loaded image.
    int getImageWidth(int index);
    /// The height of a loaded image.
    int getImageHeight(int index);
    /// Does nothing: loaded images stay loaded.
    void closeImage(int index);
    /// Loads the image and draws it at its own size with its top-left corner at (x, y).
    void drawImage(int id, std::string name, double x, double y);
    /// Fails: scaled drawing is not available.
    void drawImage(int id, std::string name, double x, double y, double width, double height);

    /// Updates the screen, then sleeps for the given time.
    void pause(double milliseconds);
};

/// Erases the whole buffer to white.
void eraseWindow();
/// The screen's width in pixels.
double getScreenWidth();
/// The screen's height in pixels.
double getScreenHeight();
/// The screen's horizontal resolution in dots per inch.
double getScreenResolution();
/// The screen's vertical resolution in dots per inch.
double getYResolution();
/// Updates the screen if a window was made, then ends the application.
[[noreturn]] void exitGraphics();

/// The same as GPlatform::getStringWidth.
double textStringWidth(int id, std::string str);
/// The stored text style bits (1 bold, 2 italic).
int getStyle();
/// Stores the text style bits unchanged.
void setStyle(int style);
/// The stored point size.
int getPointSize();
/// Stores the point size unchanged.
void setPointSize(int size);
/// The pen's x position, always 0.
double getCurrentX();
/// The pen's y position, always 0.
double getCurrentY();

/// GPlatform::openImage as a free function.
int openImage(std::string name);
/// GPlatform::getImageWidth as a free function.
int getImageWidth(int index);
/// GPlatform::getImageHeight as a free function.
int getImageHeight(int index);
/// Does nothing.
void closeImage(int index);
/// The width of the picture file Pictures/name.
double getPictureWidth(std::string name);
/// The height of the picture file Pictures/name.
double getPictureHeight(std::string name);
/// Draws the picture file Pictures/name at its own size at the origin.
void drawNamedPicture(int id, std::string name);

/// Appends a copy of e to the event queue and wakes a waiting program thread.
void postEvent(GEvent e);
/// The library's code for a special key given as 'ks', virtual key code, 0; 0 when not special.
int convertKeyCode(int code);

#endif
