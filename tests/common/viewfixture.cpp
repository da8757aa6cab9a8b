/*
 * Runs a console view on pipes inside gtest, with one QApplication living in a global environment
 * around the whole run. SetUp gives the view the write end of the input pipe and the read ends of
 * the other two, so a test plays the program from the opposite ends. The query helpers read the
 * view's line store and turn style colours into letters, which lets tests compare styles as
 * strings.
 */
#include "viewfixture.h"

#include <QApplication>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps references to argc and argv, so these must outlive it.
        static int argc = 1;
        static char name[] = "console_test";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application.reset(); }
    std::unique_ptr<QApplication> application;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

char styleLetter(ConsoleStyle style) {
    const QColor colour = ConsoleTextView::colourOf(style);
    if (colour == QColor(Qt::blue)) return 'i';
    if (colour == QColor(Qt::red)) return 'e';
    if (colour == QColor(Qt::black)) return 'o';
    if (colour == QColor(Qt::gray)) return 'g';
    return '?';
}

}  // namespace

void ViewFixture::SetUp() {
    ASSERT_EQ(pipe(inPipe), 0);
    ASSERT_EQ(pipe(outPipe), 0);
    ASSERT_EQ(pipe(errPipe), 0);
    // Non-blocking, so that sent() ends on an empty pipe instead of hanging while the write end is
    // open.
    fcntl(inPipe[0], F_SETFL, O_NONBLOCK);
    view = std::make_unique<TestableView>();
    view->setInputOutputError(inPipe[1], outPipe[0], errPipe[0]);
    view->onTerminate = [this] { terminated = true; };
}

void ViewFixture::TearDown() {
    view.reset();
    for (int* p : {inPipe, outPipe, errPipe}) {
        close(p[0]);
        close(p[1]);
    }
}

std::string ViewFixture::styles() const {
    std::string result;
    const ConsoleLineStore& lines = view->lines();
    for (int line = 0; line < lines.lineCount(); line++) {
        if (line > 0) result += '\n';
        const auto runs = lines.lineRuns(line);
        for (size_t i = 0; i < runs.size(); i++) {
            // A run ends where the next begins, the last at the line's end: runs at 0 (output) and
            // 1 (error) in a line of 3 give "oee".
            const int end = i + 1 < runs.size() ? runs[i + 1].first : lines.lineLength(line);
            if (end > runs[i].first)
                result.append(static_cast<size_t>(end - runs[i].first), styleLetter(runs[i].second));
        }
    }
    return result;
}

std::string ViewFixture::text() const { return view->toPlainText().toStdString(); }

std::string ViewFixture::sent() {
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(inPipe[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    return result;
}

void ViewFixture::setCursor(int position, int anchor) { view->setSelection(anchor < 0 ? position : anchor, position); }
