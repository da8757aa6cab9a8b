#ifndef TARVO_TESTS_GRAPHICS_WINDOW_WINDOWFIXTURE_H
#define TARVO_TESTS_GRAPHICS_WINDOW_WINDOWFIXTURE_H

#include "errorexpect.h"
#include "gwindow.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

/// Starts the offscreen application on the calling (UI) thread once.
void startApplication();

/// Runs action on a second thread, the way the program thread runs, while
/// this thread serves the event loop; failures are carried back.
void onProgramThread(const std::function<void()>& action);

/// The error message action fails with on the program thread, or "".
std::string programErrorOf(const std::function<void()>& action);

/// Serves the event loop until done() holds; false after timeoutMs.
bool serveUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// Serves the event loop for a while, so queued work and timers can run.
void serveFor(int milliseconds);

/// Packed RGB of a buffer pixel, -1 outside.
int bufferPixel(int x, int y);
/// Packed RGB of a pixel of the last screen update, -1 outside.
int screenPixel(int x, int y);
/// The number of pixels in the buffer rectangle that have colour rgb.
int countPixels(int rgb, int x, int y, int width, int height);

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kRed = 0xFF0000;
constexpr int kBlue = 0x0000FF;

/// One shared 500 by 300 window, made on the program thread before each test suite.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    /// Clears the buffer and the pen colour, and drains the event queue.
    void SetUp() override;

    static GWindow* gw;
};

#endif
