// libFuzzer target: arbitrary bytes as an image file, measured and drawn
// through GWindow on the offscreen platform. A file that opens has a size the
// window reports; one that does not gives one of the image messages.
#include "error.h"
#include "fuzzinput.h"
#include "memoryfile.h"
#include "windowharness.h"

#include <string>

namespace {

/// The name GWindow looks file up by: its path, seen from below the working
/// folder, as image names are.
std::string imageName(const MemoryFile& file) {
    std::string up;
    for (int i = 0; i < 64; i++) up += "../";
    return up + file.path().substr(1);
}

bool imageMessage(const std::string& message, const std::string& name) {
    return message == "Invalid image format for " + name || message == "Could not open image for " + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile image("tarvo-image-fuzz");
    image.write(data, size);
    const std::string name = imageName(image);
    onProgramThread([&] {
        GWindow& gw = fuzzWindow();
        try {
            GRectangle bounds = gw.getImageBounds(name);
            if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0) fuzzFailure("an image with no pixels opened");
        } catch (const ErrorException& e) {
            if (!imageMessage(e.getMessage(), name)) fuzzFailure("getImageBounds: " + e.getMessage());
            return;
        }
        try {
            gw.drawImage(name, 10, 10);
            gw.drawImage(name, GPoint(-5, 20));
        } catch (const ErrorException& e) {
            fuzzFailure("an image that opened does not draw: " + e.getMessage());
        }
    });
    return 0;
}
