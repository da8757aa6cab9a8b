// libFuzzer target: arbitrary bytes as an image file, measured and drawn
// through GWindow on the offscreen platform. A file that opens has a size the
// window reports; one that does not gives one of the image messages.
#include "error.h"
#include "fuzzinput.h"
#include "windowharness.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// An image file that lives in memory only, named relative to any working folder.
class MemoryImage {
public:
    MemoryImage() : fd(memfd_create("tarvo-image-fuzz", 0)) {
        if (fd < 0) fuzzFailure("memfd_create failed");
    }
    ~MemoryImage() { close(fd); }

    void write(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) fuzzFailure("writing the image");
    }
    /// The file's name as GWindow looks it up (below the working folder).
    std::string name() const {
        std::string up;
        for (int i = 0; i < 64; i++) up += "../";
        return up + "proc/self/fd/" + std::to_string(fd);
    }

private:
    int fd;
};

bool imageMessage(const std::string& message, const std::string& name) {
    return message == "Invalid image format for " + name || message == "Could not open image for " + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryImage image;
    image.write(data, size);
    const std::string name = image.name();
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
