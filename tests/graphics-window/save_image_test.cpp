// saveGraphicsImage: the picture as the window shows it, and its failures.
#include "windowfixture.h"

#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Saves the window's picture under several names and reads it back with QImage, then checks the
// error text for names and writes that must fail. Each test object has its own temporary folder,
// deleted along with it, and path turns a bare name into a full one inside it. Drawing and saving
// share one call on the program thread, with no repaint between them.
class SaveImageTest : public WindowTest {
protected:
    std::string path(const char* name) const { return folder.filePath(QString::fromUtf8(name)).toStdString(); }

    QTemporaryDir folder;
};

}  // namespace

TEST_F(SaveImageTest, SavesTheDrawingWithoutARepaintFirst) {
    for (const char* name : {"shot.png", "SHOT.BMP", "shot.jpeg", "shot.ppm"}) {
        const std::string file = path(name);
        onProgramThread([&] {
            gw->setColor("RED");
            gw->fillRect(10, 20, 30, 40);
            saveGraphicsImage(file);
        });
        const QImage image(QString::fromStdString(file));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(500, 300)) << name;
        if (std::string(name).find(".jp") != std::string::npos) continue;  // lossy
        // The mask drops the alpha byte, which QImage sets in pixel values but the colour
        // constants lack.
        EXPECT_EQ(image.pixel(25, 40) & 0xFFFFFFu, static_cast<unsigned>(kRed)) << name;
        EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFFu, static_cast<unsigned>(kWhite)) << name;
    }
}

TEST_F(SaveImageTest, BadNamesAndFailedWritesFailWithTheNameAndReason) {
    const std::string missingFolder = path("no/such/folder/shot.png");
    // The whole picture fits the file's buffer, so only the final flush meets the full disk.
    const std::string fullDisk = path("full.png");
    // Linux lets /dev/full be opened but fails writes with "No space left on device"; the link
    // gives it a name with an accepted ending.
    ASSERT_EQ(symlink("/dev/full", fullDisk.c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"shot.gif", "saveGraphicsImage: \"shot.gif\" needs a name ending in .png, .jpg, .jpeg, .bmp or .ppm"},
        {"", "saveGraphicsImage: \"\" needs a name ending in .png, .jpg, .jpeg, .bmp or .ppm"},
        {"folder/.png", "saveGraphicsImage: \"folder/.png\" needs a name ending in .png, .jpg, .jpeg, .bmp or .ppm"},
        {missingFolder, "saveGraphicsImage: cannot write \"" + missingFolder + "\": No such file or directory"},
        {fullDisk, "saveGraphicsImage: cannot write \"" + fullDisk + "\": No space left on device"},
    };
    for (const auto& [name, message] : cases) {
        EXPECT_EQ(programErrorOf([&] { saveGraphicsImage(name); }), message) << name;
    }
}
