// The interval timer and delayed quitting on the UI thread's event loop.
#include "apphooks.h"
#include "gbackend.h"
#include "gplatformstate.h"
#include "runclock.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <climits>
#include <cmath>

namespace {

QTimer* intervalTimer = nullptr;  // UI thread only
int timerGeneration = 0;          // UI thread only

int delayMilliseconds(double delay) {
    if (!(delay > 0)) return 0;
    if (delay >= INT_MAX) return INT_MAX;
    return static_cast<int>(std::ceil(delay));
}

template <typename Action>
void onUiThread(Action action) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    if (QThread::currentThread() == application->thread()) {
        // Runs before onUiThread returns, so it can overtake actions that other threads have
        // already queued.
        action();
    } else {
        QMetaObject::invokeMethod(application, action, Qt::QueuedConnection);
    }
}

}  // namespace

namespace gbackend {

void armTimer(int generation, double deadline) {
    onUiThread([generation, deadline] {
        if (intervalTimer == nullptr) {
            intervalTimer = new QTimer;
            intervalTimer->setTimerType(Qt::PreciseTimer);
            intervalTimer->setSingleShot(true);
            // Connected once: the handler reads timerGeneration when it fires, so it passes on the
            // generation of the latest arming.
            QObject::connect(intervalTimer, &QTimer::timeout, [] { gplatform::intervalTimerTicked(timerGeneration); });
        }
        timerGeneration = generation;
        intervalTimer->start(delayMilliseconds(deadline - headless::clockNow()));
    });
}

void stopTimer(int generation) {
    onUiThread([generation] {
        // A stop queued by another thread may run after a newer armTimer; the generation test then
        // leaves the newer timer running.
        if (intervalTimer != nullptr && timerGeneration == generation) intervalTimer->stop();
    });
}

int dragDistance() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::startDragDistance() : 10;
}

void quitAfter(double milliseconds) {
    onUiThread([milliseconds] { QTimer::singleShot(delayMilliseconds(milliseconds), [] { TerminateApp(); }); });
}

}  // namespace gbackend
