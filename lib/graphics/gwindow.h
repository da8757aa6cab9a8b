#ifndef TARVO_GRAPHICS_GWINDOW_H
#define TARVO_GRAPHICS_GWINDOW_H

/// \file
/// GWindow, the graphics window, and waiting for events and timers.

#include <string>

#include "gevents.h"
#include "gtypes.h"
#include "private/vectorclass.h"

/// The graphics window. There is one window per process: every GWindow
/// made after the first shares it. Drawing goes into an off-screen buffer
/// that reaches the screen at repaint(), pause() or a wait for an event.
/// Every drawing function with the picture its example draws: \ref graphics_gallery "Drawing, at a glance".
/// \example_of{graphics,window}
/// \fails_with{msg_cant_create_window}
class GWindow {
public:
    /// A visible window of 500 by 300 pixels.
    /// \example_of{graphics,window}
    GWindow();
    /// A window of 500 by 300 pixels.
    /// \example_of{graphics,window}
    explicit GWindow(bool visible);
    /// A visible window of the given size.
    /// \example_of{graphics,window}
    GWindow(double width, double height);
    /// A window of the given size.
    /// \example_of{graphics,window}
    GWindow(double width, double height, bool visible);
    /// An object for an existing window identifier; makes no window.
    /// \example_of{graphics,window}
    explicit GWindow(int windowId);
    /// Closes this object (the window itself stays on the screen).
    /// \example_of{graphics,window}
    ~GWindow();

    /// Marks this object closed; later queries through it fail.
    /// \example_of{graphics,window}
    void close();
    /// Always true: the window stays on the screen.
    /// \example_of{graphics,window}
    bool isVisible() const;
    /// Has no effect: the window stays on the screen.
    /// \example_of{graphics,window}
    void setVisible(bool flag);
    /// Copies the buffer to the screen soon.
    /// \picture_of{painter}
    void repaint();
    /// Erases the buffer to white.
    /// \picture_of{clear}
    void clear();
    /// The window's width in pixels.
    /// \example_of{graphics,window}
    double getWidth() const;
    /// The window's height in pixels.
    /// \example_of{graphics,window}
    double getHeight() const;
    /// The window's title, "Graphics Window" until one is set.
    /// \example_of{graphics,window}
    std::string getWindowTitle() const;
    /// Shows title in the window's title bar.
    /// \example_of{graphics,window}
    void setWindowTitle(std::string title);
    /// Installs fn to draw on the screen after each update; null removes it.
    /// \picture_of{painter}
    void setPainter(void (*fn)(GWindow&));

    /// The pen colour as "#RRGGBB".
    /// \picture_of{setColor}
    std::string getColor() const;
    /// Sets the pen colour from a colour name or "#RRGGBB".
    /// \picture_of{setColor}
    /// \fails_with{msg_undefined_color} \ref msg_illegal_color
    void setColor(std::string color);
    /// Saves the pen colour and the font family.
    /// \picture_of{graphicsState}
    void saveGraphicsState();
    /// Restores the colour and the family saved last.
    /// \picture_of{graphicsState}
    void restoreGraphicsState();

    /// A line from (x0, y0) to (x1, y1).
    /// \picture_of{drawLine}
    void drawLine(double x0, double y0, double x1, double y1);
    /// A line from p0 to p1.
    /// \picture_of{drawLine}
    void drawLine(const GPoint& p0, const GPoint& p1);
    /// Draws the line of length r at angle theta (degrees) from (x0, y0); answers its end.
    /// \picture_of{drawPolarLine}
    GPoint drawPolarLine(double x0, double y0, double r, double theta);
    /// Draws the line of length r at angle theta from p0; answers its end.
    /// \picture_of{drawPolarLine}
    GPoint drawPolarLine(const GPoint& p0, double r, double theta);
    /// The outline of the rectangle.
    /// \picture_of{drawRect}
    void drawRect(double x, double y, double width, double height);
    /// The outline of r.
    /// \picture_of{drawRect}
    void drawRect(const GRectangle& r);
    /// The filled rectangle.
    /// Covers width + 1 by height + 1 pixels, from x to x + width inclusive.
    /// \picture_of{fillRect}
    void fillRect(double x, double y, double width, double height);
    /// The filled r.
    /// \picture_of{fillRect}
    void fillRect(const GRectangle& r);
    /// The outline of the oval inscribed in the rectangle.
    /// \picture_of{drawOval}
    void drawOval(double x, double y, double width, double height);
    /// The outline of the oval inscribed in r.
    /// \picture_of{drawOval}
    void drawOval(const GRectangle& r);
    /// The filled oval inscribed in the rectangle.
    /// \picture_of{fillOval}
    void fillOval(double x, double y, double width, double height);
    /// The filled oval inscribed in r.
    /// \picture_of{fillOval}
    void fillOval(const GRectangle& r);
    /// Part of the inscribed oval; degrees counter-clockwise from 3 o'clock.
    /// \picture_of{drawArc}
    void drawArc(double x, double y, double width, double height, double start, double sweep);
    /// Part of the oval inscribed in r.
    /// \picture_of{drawArc}
    void drawArc(const GRectangle& r, double start, double sweep);
    /// The wedge between the arc and the oval's centre.
    /// \picture_of{fillArc}
    void fillArc(double x, double y, double width, double height, double start, double sweep);
    /// The wedge of the oval inscribed in r.
    /// \picture_of{fillArc}
    void fillArc(const GRectangle& r, double start, double sweep);
    /// The polygon through the points shifted by (dx, dy).
    /// \picture_of{drawPolygon}
    void drawPolygon(const Vector<GPoint>& polygon, double dx, double dy);
    /// The polygon through the points shifted by offset.
    /// \picture_of{drawPolygon}
    void drawPolygon(const Vector<GPoint>& polygon, const GPoint& offset);
    /// The polygon through the points.
    /// \picture_of{drawPolygon}
    void drawPolygon(const Vector<GPoint>& polygon);
    /// The filled polygon through the points shifted by (dx, dy).
    /// \picture_of{fillPolygon}
    void fillPolygon(const Vector<GPoint>& polygon, double dx, double dy);
    /// The filled polygon through the points shifted by offset.
    /// \picture_of{fillPolygon}
    void fillPolygon(const Vector<GPoint>& polygon, const GPoint& offset);
    /// The filled polygon through the points.
    /// \picture_of{fillPolygon}
    void fillPolygon(const Vector<GPoint>& polygon);

    /// Draws str with the left end of its baseline at (x, y).
    /// \picture_of{drawString}
    void drawString(std::string str, double x, double y);
    /// Draws str with the left end of its baseline at pt.
    /// \picture_of{drawString}
    void drawString(std::string str, const GPoint& pt);
    /// The font as a description such as "Default-10".
    /// \picture_of{setFont}
    std::string getFont() const;
    /// Sets the font from descriptions "family-style-size", alternatives separated by ";".
    /// \picture_of{setFont}
    /// \fails_with{msg_unknown_font} \ref msg_illegal_style
    void setFont(std::string font);
    /// The current font's ascent in pixels.
    /// \picture_of{fontMetrics}
    double getFontAscent() const;
    /// The current font's descent in pixels.
    /// \picture_of{fontMetrics}
    double getFontDescent() const;
    /// The distance between baselines: ascent + descent + leading.
    /// \picture_of{fontMetrics}
    double getFontHeight() const;
    /// The width of str in the current font.
    /// \picture_of{fontMetrics}
    double getStringWidth(std::string str);

    /// Draws the image file name at its own size with its top-left corner at (x, y).
    /// \picture_of{drawImage}
    /// \fails_with{msg_image_missing} \ref msg_image_open \ref msg_image_format
    void drawImage(std::string name, double x, double y);
    /// Draws the image file name at pt.
    /// \picture_of{drawImage}
    /// \fails_with{msg_image_missing} \ref msg_image_open \ref msg_image_format
    void drawImage(std::string name, const GPoint& pt);
    /// Fails: scaled drawing is not available.
    /// \fails_with{msg_not_implemented}
    /// \example_of{drawing,drawImage}
    void drawImage(std::string name, double x, double y, double width, double height);
    /// Fails: scaled drawing is not available.
    /// \fails_with{msg_not_implemented}
    /// \example_of{drawing,drawImage}
    void drawImage(std::string name, const GRectangle& r);
    /// The rectangle (0, 0, width, height) of the image file name.
    /// \picture_of{drawImage}
    /// \fails_with{msg_image_missing}
    GRectangle getImageBounds(std::string name);

private:
    int windowId;
    std::string color;
};

/// Holds the function that draws on top of the window after each screen update.
/// \example_of{graphics,painter}
class GPainter {
public:
    /// A painter calling fn.
    /// \example_of{graphics,painter}
    explicit GPainter(void (*fn)(GWindow&));
    /// Virtual so that a derived painter is deleted whole.
    virtual ~GPainter() = default;
    /// Calls the function with gw.
    /// \example_of{graphics,painter}
    virtual void repaint(GWindow& gw);

private:
    void (*paintFn)(GWindow&);
};

/// Brings an open graphics window up to date on screen; does nothing when
/// no graphics window has been made.
/// \picture_of{painter}
void repaint();

/// Updates the screen, then sleeps for the given number of milliseconds.
/// \example_of{graphics,pause}
/// \fails_with{msg_pause_negative}
void pause(double milliseconds);

/// Brings the screen up to date and saves what the window shows to filename
/// (.png, .jpg, .jpeg, .bmp or .ppm, chosen by its ending).
/// \example_of{graphics,save}
/// \fails_with{msg_save_ending} \ref msg_save_write
void saveGraphicsImage(std::string filename);

/// Waits for the next event of any kind; the screen is updated first.
/// \example_of{graphics,events}
void waitForEvent(GEvent& e);
/// Waits for the next mouse event; events of other kinds are dropped.
/// \example_of{graphics,events}
void waitForEvent(GMouseEvent& e);
/// Waits for the next key event; events of other kinds are dropped.
/// \example_of{graphics,events}
void waitForEvent(GKeyEvent& e);
/// Waits for the next action event; events of other kinds are dropped.
/// \example_of{graphics,events}
void waitForEvent(GActionEvent& e);
/// Waits for the next window event; events of other kinds are dropped.
/// \example_of{graphics,events}
void waitForEvent(GWindowEvent& e);
/// Takes the next event into e if there is one; false otherwise.
/// \example_of{graphics,events}
bool getNextEvent(GEvent& e);
/// Takes the next mouse event, dropping others before it; false when none is queued.
/// \example_of{graphics,events}
bool getNextEvent(GMouseEvent& e);
/// Takes the next key event, dropping others before it; false when none is queued.
/// \example_of{graphics,events}
bool getNextEvent(GKeyEvent& e);
/// Takes the next action event, dropping others before it; false when none is queued.
/// \example_of{graphics,events}
bool getNextEvent(GActionEvent& e);
/// Takes the next window event, dropping others before it; false when none is queued.
/// \example_of{graphics,events}
bool getNextEvent(GWindowEvent& e);
/// Waits for a mouse click and stores it in e.
/// \example_of{graphics,click}
void waitForClick(GMouseEvent& e);
/// Waits for a mouse click.
/// \example_of{graphics,click}
void waitForClick();
/// Queues a timer event every given number of milliseconds, count times (negative: until stopped).
/// \example_of{graphics,events}
void startIntervalTimer(double milliseconds, int count);
/// Queues a timer event every given number of milliseconds until stopped.
/// \example_of{graphics,events}
void startIntervalTimer(double milliseconds);
/// Stops the interval timer.
/// \example_of{graphics,events}
void stopIntervalTimer();

/// Whether key is held down in the graphics window now: a character (letters
/// in either case) or a SpecialKey value such as LEFT_ARROW_KEY.
/// \example_of{graphics,keys}
bool isKeyDown(int key);
/// Updates the screen if a window was made, then ends the application.
/// \example_of{graphics,screen}
[[noreturn]] void exitGraphics();
/// The screen's width in pixels.
/// \example_of{graphics,screen}
double getScreenWidth();
/// The screen's height in pixels.
/// \example_of{graphics,screen}
double getScreenHeight();

#endif
