// Saving the window's picture, and waiting for screen updates, from any thread.
#include "gbackend.h"

#include "apphooks.h"

#include <QApplication>
#include <QThread>

namespace {

bool haveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool onUiThread() { return QThread::currentThread() == qApp->thread(); }

}  // namespace

namespace gbackend {

void saveShownImageSoon(const std::string& path) {
    if (!haveApplication()) return;
    QMetaObject::invokeMethod(
        qApp, [path] { saveShownImage(path); }, Qt::QueuedConnection);
}

bool saveWindowImage(const std::string& path, std::string* reason) {
    if (!haveApplication()) return false;
    // A painter saving from inside an update gets the picture shown before it.
    if (onUiThread()) return saveShownImage(path, reason);
    requestUpdate();
    if (gAppTerminating) return false;
    bool saved = false;
    // Queued after the update just requested, so it sees the buffer as drawn now.
    QMetaObject::invokeMethod(
        qApp, [path, &saved, reason] { saved = saveShownImage(path, reason); }, Qt::BlockingQueuedConnection);
    return saved;
}

void awaitScreenUpdate() {
    if (!haveApplication() || onUiThread() || gAppTerminating) return;
    QMetaObject::invokeMethod(
        qApp, [] {}, Qt::BlockingQueuedConnection);
}

}  // namespace gbackend
