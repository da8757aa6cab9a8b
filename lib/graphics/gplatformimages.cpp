// Image files (working directory, then "images") kept in the image table,
// and picture files ("Pictures") loaded for one use.
#include "gplatformstate.h"

#include "error.h"
#include "gwindowpriv.h"
#include "os/osfiles.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

using namespace gplatform;

namespace {

/// The table keeps only the sizes: nothing draws from it by index.
struct ImageSize {
    int width;
    int height;
};

/// The image table: entry i is the size of the i-th image loaded. Programs
/// load the same image again and again, so entries of one size that follow
/// each other are kept as one run.
class ImageTable {
public:
    /// Appends an entry and answers its index. Once every int index is
    /// taken (after days of drawing) the last entry is the newest image.
    int add(ImageSize size) {
        if (count == std::numeric_limits<int>::max()) {
            Run& last = runs.back();
            if (last.size.width != size.width || last.size.height != size.height) {
                if (last.first == count - 1) {
                    last.size = size;
                } else {
                    runs.push_back({count - 1, size});
                }
            }
            return count - 1;
        }
        if (runs.empty() || runs.back().size.width != size.width || runs.back().size.height != size.height) {
            runs.push_back({count, size});
        }
        return count++;
    }

    /// The entry at index; fails outside the table.
    ImageSize operator[](int index) const {
        if (index < 0 || index >= count) error("Selection index out of range");
        const auto after =
            std::upper_bound(runs.begin(), runs.end(), index, [](int i, const Run& run) { return i < run.first; });
        return std::prev(after)->size;
    }

private:
    struct Run {
        int first;  // index of its first entry
        ImageSize size;
    };
    std::vector<Run> runs;
    int count = 0;
};

ImageTable pics;  // guarded by osLock

/// Folders are never image files: "" names the working directory itself.
bool fileExists(const std::string& path) {
    os::FileVersion version;
    return os::fileVersion(path, version);
}

using FileIdentity = os::FileVersion;

bool identify(const std::string& path, FileIdentity& identity) { return os::fileVersion(path, identity); }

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
unsigned long long foundFrame = 0;                            // guarded by osLock
// The entry found last: the same name is often drawn many times in a row.
const std::pair<const std::string, gbackend::LoadedImage>* lastFound = nullptr;  // guarded by osLock

/// The image decoded for name earlier in this frame, or null; under osLock.
const gbackend::LoadedImage* decodedThisFrame(const std::string& name) {
    const unsigned long long frame = gbackend::updatesRequested();
    if (frame != foundFrame) {
        foundThisFrame.clear();
        lastFound = nullptr;
        foundFrame = frame;
        return nullptr;
    }
    if (lastFound != nullptr && lastFound->first == name) return &lastFound->second;
    const auto found = foundThisFrame.find(name);
    if (found == foundThisFrame.end()) return nullptr;
    lastFound = &*found;
    return &found->second;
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
    return pics.add({image.width, image.height});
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
    // Under the scope's lock, which guards the table as well.
    const auto draw = [&](const gbackend::LoadedImage& image) {
        pics.add({image.width, image.height});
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
