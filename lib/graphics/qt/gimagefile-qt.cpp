// Writing a picture to a file, with every write checked: QImage::save leaves
// the last buffered bytes to an unchecked close, so a full disk looked like success.
#include "gwindow-qt.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace gbackend {

bool writeImageFile(const QImage& image, const std::string& path, std::string* reason) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    auto failed = [&](const QString& why) {
        if (reason != nullptr) *reason = why.toStdString();
        file.close();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(file.errorString());
    QImageWriter writer(&file, QFileInfo(name).suffix().toLower().toLatin1());
    const bool written = writer.write(image);
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    if (!written) return failed(writer.errorString());
    if (!file.flush()) return failed(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    return true;
}

}  // namespace gbackend
