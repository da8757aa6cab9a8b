// The interval timer on the UI thread's event loop.
#include "gbackend.h"
#include "gplatformstate.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

QTimer* intervalTimer = nullptr;  // UI thread only
int timerGeneration = 0;          // UI thread only

int intervalMilliseconds(double milliseconds) {
    if (!(milliseconds > 0)) return 0;
    if (milliseconds >= INT_MAX) return INT_MAX;
    return std::max(1, static_cast<int>(milliseconds));
}

void removeTimer() {
    delete intervalTimer;
    intervalTimer = nullptr;
    timerGeneration = 0;
}

}  // namespace

namespace gbackend {

void startTimer(int generation, double milliseconds) {
    if (QCoreApplication::instance() == nullptr) return;
    const int interval = intervalMilliseconds(milliseconds);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [generation, interval] {
            removeTimer();
            intervalTimer = new QTimer;
            timerGeneration = generation;
            intervalTimer->setTimerType(Qt::PreciseTimer);
            intervalTimer->setSingleShot(interval == 0);
            intervalTimer->setInterval(interval);
            QObject::connect(intervalTimer, &QTimer::timeout,
                             [generation] { gplatform::intervalTimerTicked(generation); });
            intervalTimer->start();
        },
        Qt::QueuedConnection);
}

void stopTimer(int generation) {
    if (QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [generation] {
            if (timerGeneration == generation) removeTimer();
        },
        Qt::QueuedConnection);
}

}  // namespace gbackend
