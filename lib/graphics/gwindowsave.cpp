// saveGraphicsImage: the window's picture into an image file.
#include "error.h"
#include "gbackend.h"
#include "gplatformstate.h"
#include "gwindow.h"

#include <cctype>

namespace {

// Kept in lower case with the dot, because knownEnding lowers the file name before comparing.
const char* const kImageEndings[] = {".png", ".jpg", ".jpeg", ".bmp", ".ppm"};

bool knownEnding(const std::string& filename) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char ch : filename) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string ending : kImageEndings) {
        // Something other than a slash must precede the ending: "pics/A.PNG" passes, but ".png"
        // and "pics/.png" do not.
        if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0 &&
            lower[lower.size() - ending.size() - 1] != '/') {
            return true;
        }
    }
    return false;
}

}  // namespace

void saveGraphicsImage(std::string filename) {
    gplatform::stateTest(1);
    if (!knownEnding(filename)) {
        error("saveGraphicsImage: \"" + filename + "\" needs a name ending in .png, .jpg, .jpeg, .bmp or .ppm");
    }
    std::string reason;
    if (!gbackend::saveWindowImage(filename, &reason)) {
        error("saveGraphicsImage: cannot write \"" + filename + "\"" + (reason.empty() ? "" : ": " + reason));
    }
}
