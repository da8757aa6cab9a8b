#include "viewfixture.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "console_test";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application.reset(); }
    std::unique_ptr<QApplication> application;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

char styleLetter(const QTextCharFormat& format) {
    const QColor colour = format.foreground().color();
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
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block != view->document()->begin()) result += '\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            result.append(static_cast<size_t>(fragment.length()), styleLetter(fragment.charFormat()));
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

void ViewFixture::setCursor(int position, int anchor) {
    QTextCursor cursor(view->document());
    cursor.setPosition(anchor < 0 ? position : anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}
