#ifndef TARVO_TESTS_VIEWFIXTURE_H
#define TARVO_TESTS_VIEWFIXTURE_H

#include "qt/ConsoleTextView-qt.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

/// Exposes the view's edit hooks that the toolkit calls on drops and middle clicks.
class TestableView : public ConsoleTextView {
public:
    using ConsoleTextView::inputMethodEvent;
    using ConsoleTextView::insertFromMimeData;
};

/// A console view on real pipes, under the offscreen platform.
class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Per character: 'i' input, 'o' output, 'e' error, 'g' the trimmed-output line, '\n' for line breaks.
    std::string styles() const;
    std::string text() const;
    /// Everything the view has written into the input pipe so far.
    std::string sent();
    void setCursor(int position, int anchor = -1);

    std::unique_ptr<TestableView> view;
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    bool terminated = false;
};

#endif
