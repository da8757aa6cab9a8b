// Image files (working directory, then "images") kept in the image table,
// and picture files ("Pictures") loaded for one use.
#include "gplatformstate.h"

#include "error.h"
#include "gwindowpriv.h"
#include "private/vectorclass.h"

#include <map>

#include <sys/stat.h>

using namespace gplatform;

namespace {

/// The table keeps only the sizes: nothing draws from it by index.
struct ImageSize {
    int width;
    int height;
};

Vector<ImageSize> pics;

/// Folders are never image files: "" names the working directory itself.
bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

/// What identifies one version of a file: a file changed on disk is decoded again.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    long long modifiedNs;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

bool identify(const std::string& path, FileIdentity& identity) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    identity = {info.st_dev, info.st_ino, info.st_size,
                static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
    return true;
}

/// The result of decoding one file, failures included.
struct Decoded {
    FileIdentity identity;
    gbackend::ImageLoad result;
    gbackend::LoadedImage image;
};

// Decoded files, so that drawing the same file again (or failing on a
// damaged one again) costs no decoding. It holds at most as many pixels as
// the decoder agrees to produce for one file (128 MB).
constexpr long long kCachedPixelLimit = 32LL << 20;
std::map<std::string, Decoded> decodedFiles;  // guarded by osLock
long long cachedPixels = 0;

Decoded decode(const std::string& path, const FileIdentity& identity) {
    {
        DrawingLock lock(osLock);
        const auto found = decodedFiles.find(path);
        if (found != decodedFiles.end() && found->second.identity == identity) return found->second;
    }
    // Decoding runs without the lock, so the screen keeps updating meanwhile.
    Decoded decoded{identity, gbackend::ImageLoad::DecodeFailed, {}};
    decoded.result = gbackend::loadImage(path, decoded.image);
    const long long pixels = static_cast<long long>(decoded.image.width) * decoded.image.height;
    DrawingLock lock(osLock);
    const auto found = decodedFiles.find(path);
    if (found != decodedFiles.end()) {
        cachedPixels -= static_cast<long long>(found->second.image.width) * found->second.image.height;
        decodedFiles.erase(found);
    }
    if (pixels <= kCachedPixelLimit) {
        if (cachedPixels + pixels > kCachedPixelLimit) {
            decodedFiles.clear();
            cachedPixels = 0;
        }
        decodedFiles[path] = decoded;
        cachedPixels += pixels;
    }
    return decoded;
}

void failOnLoad(gbackend::ImageLoad result, const std::string& name) {
    switch (result) {
    case gbackend::ImageLoad::NoDecoder: error("Invalid image format for " + name);
    case gbackend::ImageLoad::DecodeFailed: error("Could not open image for " + name);
    case gbackend::ImageLoad::Loaded: break;
    }
}

// The image each name gave in the current frame: a name is looked up on
// disk once per frame, so a file changed on disk is seen by the next frame.
std::map<std::string, gbackend::LoadedImage> foundThisFrame;  // guarded by osLock
unsigned long long foundFrame = 0;            // guarded by osLock

/// The image decoded for name earlier in this frame, or null; under osLock.
const gbackend::LoadedImage* decodedThisFrame(const std::string& name) {
    const unsigned long long frame = gbackend::updatesRequested();
    if (frame != foundFrame) {
        foundThisFrame.clear();
        foundFrame = frame;
        return nullptr;
    }
    const auto found = foundThisFrame.find(name);
    return found == foundThisFrame.end() ? nullptr : &found->second;
}

gbackend::LoadedImage loadImageFile(const std::string& name) {
    gbackend::LoadedImage image;
    unsigned long long frame;
    {
        DrawingLock lock(osLock);
        if (const gbackend::LoadedImage* known = decodedThisFrame(name)) return *known;
        frame = gbackend::updatesRequested();
    }
    std::string path = "./" + name;
    FileIdentity identity;
    bool found = identify(path, identity);
    if (!found) {
        path = "images/" + name;
        found = identify(path, identity);
    }
    if (found) {
        const Decoded decoded = decode(path, identity);
        failOnLoad(decoded.result, name);
        image = decoded.image;
    }
    if (image.data == nullptr) error("Cannot find image named " + name);
    DrawingLock lock(osLock);
    if (frame == foundFrame && frame == gbackend::updatesRequested()) foundThisFrame[name] = image;
    return image;
}

int addToTable(const gbackend::LoadedImage& image) {
    DrawingLock lock(osLock);
    pics.add({image.width, image.height});
    return pics.size() - 1;
}

ImageSize tableEntry(int index) {
    DrawingLock lock(osLock);
    return pics[index];
}

gbackend::LoadedImage loadPicture(const std::string& name) {
    const std::string path = "Pictures/" + name;
    gbackend::LoadedImage picture;
    if (fileExists(path)) {
        switch (gbackend::loadImage(path, picture)) {
        case gbackend::ImageLoad::NoDecoder: error("Invalid picture format: " + name);
        case gbackend::ImageLoad::DecodeFailed: error("Could not open picture: " + name);
        case gbackend::ImageLoad::Loaded: break;
        }
    }
    if (picture.data == nullptr) {
        error("Cannot find picture named " + name + ".  Make sure that it exists and is in the Pictures folder.");
    }
    return picture;
}

}  // namespace

int GPlatform::openImage(std::string name) { return addToTable(loadImageFile(name)); }

namespace gplatform {

// Decoded through the cache, so a file is decoded once per version and a
// damaged one reports the same message here as when it is drawn.
int openImageBounds(const std::string& name) { return gp.openImage(name); }

}  // namespace gplatform

int GPlatform::getImageWidth(int index) { return tableEntry(index).width; }

int GPlatform::getImageHeight(int index) { return tableEntry(index).height; }

void GPlatform::closeImage(int) {}

void GPlatform::drawImage(int id, std::string name, double x, double y) {
    const auto draw = [&](const gbackend::LoadedImage& image) {
        addToTable(image);
        if (!anyNaN({x, y})) gbackend::drawImage(image, px(x), px(y));
    };
    {
        DrawingScope scope(id);
        if (const gbackend::LoadedImage* known = decodedThisFrame(name)) {
            draw(*known);
            return;
        }
    }
    const gbackend::LoadedImage image = loadImageFile(name);
    DrawingScope scope(id);
    draw(image);
}

void GPlatform::drawImage(int, std::string, double, double, double, double) { error("Not yet implemented"); }

int openImage(std::string name) { return gp.openImage(name); }

int getImageWidth(int index) { return gp.getImageWidth(index); }

int getImageHeight(int index) { return gp.getImageHeight(index); }

void closeImage(int) {}

double getPictureWidth(std::string name) { return loadPicture(name).width; }

double getPictureHeight(std::string name) { return loadPicture(name).height; }

void drawNamedPicture(int id, std::string name) {
    const gbackend::LoadedImage picture = loadPicture(name);
    DrawingScope scope(id);
    gbackend::drawImage(picture, 0, 0);
}
