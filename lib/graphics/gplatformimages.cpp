// Image files (working directory, then "images") kept in the image table,
// and picture files ("Pictures") loaded for one use.
#include "gplatformstate.h"

#include "error.h"
#include "gwindowpriv.h"
#include "private/vectorclass.h"

#include <sys/stat.h>

using namespace gplatform;

namespace {

/// The table keeps only the sizes: nothing draws from it by index.
struct ImageSize {
    int width;
    int height;
};

Vector<ImageSize> pics;

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

gbackend::LoadedImage loadImageFile(const std::string& name) {
    std::string path = "./" + name;
    if (!fileExists(path)) path = "images/" + name;
    gbackend::LoadedImage image;
    if (fileExists(path)) {
        switch (gbackend::loadImage(path, image)) {
        case gbackend::ImageLoad::NoDecoder: error("Invalid image format for " + name);
        case gbackend::ImageLoad::DecodeFailed: error("Could not open image for " + name);
        case gbackend::ImageLoad::Loaded: break;
        }
    }
    if (image.data == nullptr) error("Cannot find image named " + name);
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

int GPlatform::getImageWidth(int index) { return tableEntry(index).width; }

int GPlatform::getImageHeight(int index) { return tableEntry(index).height; }

void GPlatform::closeImage(int) {}

void GPlatform::drawImage(int id, std::string name, double x, double y) {
    const gbackend::LoadedImage image = loadImageFile(name);
    DrawingScope scope(id);
    addToTable(image);
    gbackend::drawImage(image, px(x), px(y));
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
