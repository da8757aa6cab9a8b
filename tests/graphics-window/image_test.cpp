// Image and picture files: lookup, decoding failures, the table, drawing.
#include "windowfixture.h"

#include "gplatform.h"
#include "gwindowpriv.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <fstream>
#include <unistd.h>

namespace {

// Gives each test an empty temporary folder as its working folder, with images and Pictures inside
// it, so relative file names in the tests and in the library meet there. The working folder
// belongs to the whole process and so is put back afterwards.
class ImageTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        // Relative names, so these must come after the change of working folder.
        QDir().mkdir("images");
        QDir().mkdir("Pictures");
    }

    // Leaves the temporary folder before the member that owns it is destroyed and removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    /// Writes a solid PNG of the given size and colour.
    static void writeImage(const QString& path, int width, int height, QRgb color) {
        // This format has no transparency and PNG is lossless, so the exact colour given here can
        // be expected back from the window.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "PNG"));
    }

    static void writeText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    QTemporaryDir folder;
    QString previous;
};

}  // namespace

TEST_F(ImageTest, ImagesComeFromTheWorkingFolderFirstThenFromImages) {
    // The two files named both.png differ in size, so a width of 3 rather than 7 tells which one
    // was opened.
    writeImage("both.png", 3, 4, qRgb(255, 0, 0));
    writeImage("images/both.png", 7, 8, qRgb(0, 0, 255));
    writeImage("images/only.png", 5, 6, qRgb(0, 0, 255));
    onProgramThread([] {
        const int first = openImage("both.png");
        EXPECT_EQ(3, getImageWidth(first));
        EXPECT_EQ(4, getImageHeight(first));
        const int second = gp.openImage("only.png");
        // Both ways of opening draw on one numbering, so the second image gets the next index.
        EXPECT_EQ(first + 1, second);
        EXPECT_EQ(5, gp.getImageWidth(second));
        EXPECT_EQ(GRectangle(0, 0, 5, 6), gw->getImageBounds("only.png"));
        // Closing an image does not take its entry away: the index still answers with its size.
        closeImage(first);
        EXPECT_EQ(3, getImageWidth(first));
        EXPECT_EQ("Selection index out of range", errorMessageOf([&] { getImageWidth(second + 100); }));
        EXPECT_EQ("Selection index out of range", errorMessageOf([] { getImageHeight(-1); }));
    });
}

// The table keeps entries of one size that follow each other together: every
// index still answers its own image's size, across runs of every length.
TEST_F(ImageTest, EveryTableEntryKeepsItsSizeAcrossRepeatsAndChanges) {
    // The first and third share a width, the second and third a height. Two neighbours may thus
    // agree in one dimension only, and a table that compared just one would mix them up.
    writeImage("a.png", 3, 4, qRgb(255, 0, 0));
    writeImage("b.png", 5, 6, qRgb(0, 0, 255));
    writeImage("c.png", 3, 6, qRgb(0, 0, 255));
    // The runs of equal names have lengths 3, 1, 1, 2, 2, 1 and 1, eleven entries in all.
    const char* const order[] = {"a.png", "a.png", "a.png", "b.png", "a.png", "c.png",
                                 "c.png", "b.png", "b.png", "a.png", "b.png"};
    onProgramThread([&] {
        const int start = openImage("c.png") + 1;
        for (int i = 0; i < 11; i++) {
            const std::string name = order[i];
            // Opening and drawing take turns, and each adds one entry. The draws return no index,
            // so the next open, two further on, shows that they were counted.
            if (i % 2 == 0) {
                EXPECT_EQ(start + i, openImage(name)) << i;
            } else {
                gw->drawImage(name, 0, 0);
            }
        }
        EXPECT_EQ(3, getImageWidth(start - 1));
        EXPECT_EQ(6, getImageHeight(start - 1));
        for (int i = 0; i < 11; i++) {
            // Width is 5 for b.png and 3 otherwise; height is 4 for a.png and 6 otherwise.
            const int width = order[i][0] == 'b' ? 5 : 3, height = order[i][0] == 'a' ? 4 : 6;
            EXPECT_EQ(width, getImageWidth(start + i)) << i;
            EXPECT_EQ(height, getImageHeight(start + i)) << i;
        }
        // The eleven entries end at start + 10, so this index is out of range until the next open
        // takes it.
        EXPECT_EQ("Selection index out of range", errorMessageOf([&] { getImageWidth(start + 11); }));
        EXPECT_EQ(start + 11, openImage("a.png"));
    });
}

TEST_F(ImageTest, DrawingLoadsAgainEachTimeAndPlacesTheTopLeftPixel) {
    writeImage("red.png", 4, 3, qRgb(255, 0, 0));
    onProgramThread([] {
        const int before = openImage("red.png");
        gw->drawImage("red.png", 10.5, 20);
        gw->drawImage("red.png", GPoint(100, 100));
        gw->drawImage("red.png", 100, 100);
        // Three draws, even of the same file, use up before + 1 to before + 3.
        EXPECT_EQ(before + 4, openImage("red.png"));
    });
    // A position of 10.5 puts the left edge in column 11, leaving column 10 white. The 4 by 3
    // image covers 12 pixels; the copies at (100, 100) lie outside the counted area.
    EXPECT_EQ(kRed, bufferPixel(11, 20));
    EXPECT_EQ(kWhite, bufferPixel(10, 20));
    EXPECT_EQ(kWhite, bufferPixel(11, 19));
    EXPECT_EQ(12, countPixels(kRed, 0, 0, 50, 50));
}

TEST_F(ImageTest, UnusableImageFilesFailWithTheirOwnMessages) {
    writeText("notes.png", "just some text\n");
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.save("whole.png", "PNG");
    std::ifstream whole("whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Half the file keeps the start that marks it as a PNG but lacks part of the pixel data, so it
    // must fail with another message than plain text does.
    writeText("cut.png", bytes.substr(0, bytes.size() / 2));
    onProgramThread([] {
        const int before = openImage("whole.png");
        EXPECT_EQ("Cannot find image named missing.png", errorMessageOf([] { openImage("missing.png"); }));
        // "" and "images" name folders, not image files.
        EXPECT_EQ("Cannot find image named ", errorMessageOf([] { gw->drawImage("", 0, 0); }));
        EXPECT_EQ("Cannot find image named images", errorMessageOf([] { openImage("images"); }));
        EXPECT_EQ("Invalid image format for notes.png", errorMessageOf([] { gw->drawImage("notes.png", 0, 0); }));
        EXPECT_EQ("Could not open image for cut.png", errorMessageOf([] { gp.openImage("cut.png"); }));
        EXPECT_EQ("Not yet implemented", errorMessageOf([] { gw->drawImage("whole.png", 0, 0, 5, 5); }));
        EXPECT_EQ("Not yet implemented", errorMessageOf([] { gw->drawImage("whole.png", GRectangle(0, 0, 5, 5)); }));
        // None of the failures above used up an index, so the next successful open follows
        // directly on the first.
        EXPECT_EQ(before + 1, openImage("whole.png"));
        // A one-pixel line shows that drawing still works after the errors; it must be the only
        // black pixel in the window.
        gw->drawLine(0, 0, 0, 0);
    });
    EXPECT_EQ(1, countPixels(kBlack, 0, 0, 500, 300));
}

TEST_F(ImageTest, PicturesComeOnlyFromThePicturesFolder) {
    writeImage("Pictures/pic.png", 6, 2, qRgb(0, 0, 255));
    // The same name exists in the working folder and in images, the two places where images are
    // looked up, and must still not be found as a picture.
    writeImage("here.png", 6, 2, qRgb(0, 0, 255));
    writeImage("images/here.png", 6, 2, qRgb(0, 0, 255));
    writeText("Pictures/notes.png", "text");
    onProgramThread([] {
        EXPECT_EQ(6, getPictureWidth("pic.png"));
        EXPECT_EQ(2, getPictureHeight("pic.png"));
        drawNamedPicture(1, "pic.png");
        EXPECT_EQ("Cannot find picture named here.png.  Make sure that it exists and is in the Pictures folder.",
                  errorMessageOf([] { getPictureWidth("here.png"); }));
        EXPECT_EQ("Invalid picture format: notes.png", errorMessageOf([] { drawNamedPicture(1, "notes.png"); }));
    });
    // The 6 by 2 picture covers 12 pixels with its corner at the origin, and the failed calls add
    // no blue.
    EXPECT_EQ(12, countPixels(kBlue, 0, 0, 500, 300));
    EXPECT_EQ(kBlue, bufferPixel(0, 0));
}

TEST_F(ImageTest, BoundsOfDamagedFilesFailAsDrawingThemDoes) {
    writeImage("wide.png", 7, 5, qRgb(0, 0, 255));
    std::ifstream whole("wide.png", std::ios::binary);
    // Cutting eight characters from the start of "IDAT" keeps that chunk name and four bytes of
    // data. The size, stored earlier in the file, can still be read, so bounds must not be
    // answered from the header alone.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The header survives, the pixel data does not.
    writeText("damaged.png", bytes.substr(0, bytes.find("IDAT") + 8));
    writeText("notes.png", "just some text\n");
    onProgramThread([] {
        const GRectangle bounds = gw->getImageBounds("wide.png");
        EXPECT_EQ(7, bounds.getWidth());
        EXPECT_EQ(5, bounds.getHeight());
        const int index = openImage("wide.png");
        // Asking for bounds takes a table entry too, so the one before this index has the width of
        // wide.png.
        EXPECT_EQ(7, getImageWidth(index - 1));
        // Repeating the calls shows that a failure stays the same failure: neither an earlier
        // bounds request nor an earlier draw may make the next one succeed or change its message.
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ("Could not open image for damaged.png",
                      errorMessageOf([] { gw->getImageBounds("damaged.png"); }));
            EXPECT_EQ("Could not open image for damaged.png",
                      errorMessageOf([] { gw->drawImage("damaged.png", 0, 0); }));
            EXPECT_EQ("Invalid image format for notes.png", errorMessageOf([] { gw->getImageBounds("notes.png"); }));
            EXPECT_EQ("Cannot find image named gone.png", errorMessageOf([] { gw->getImageBounds("gone.png"); }));
        }
    });
    EXPECT_EQ(0, countPixels(kBlue, 0, 0, 500, 300));
}

TEST_F(ImageTest, FileChangedOnDiskIsSeenByTheNextFrame) {
    writeImage("swap.png", 3, 3, qRgb(255, 0, 0));
    onProgramThread([] {
        gw->drawImage("swap.png", 0, 0);
        gw->repaint();
    });
    EXPECT_EQ(kRed, bufferPixel(1, 1));
    // The old file is removed first, so the name then leads to a new file. The sizes 3, 4 and 2
    // and the three colours tell the versions apart, and each change comes after a repaint or
    // pause(0) has ended the frame.
    ASSERT_EQ(0, unlink("swap.png"));
    writeImage("swap.png", 4, 4, qRgb(0, 0, 255));
    onProgramThread([] {
        gw->drawImage("swap.png", 0, 0);
        EXPECT_EQ(4, gw->getImageBounds("swap.png").getWidth());
        pause(0);
    });
    EXPECT_EQ(kBlue, bufferPixel(1, 1));
    // Column 3 and row 3 lie outside the old 3 by 3 image, so blue here shows the new size as well
    // as the new colour.
    EXPECT_EQ(kBlue, bufferPixel(3, 3));
    // Gone from the working folder: the next frame finds the one in images.
    writeImage("images/swap.png", 2, 2, qRgb(0, 255, 0));
    ASSERT_EQ(0, unlink("swap.png"));
    onProgramThread([] {
        gw->drawImage("swap.png", 10, 10);
        EXPECT_EQ(2, gw->getImageBounds("swap.png").getWidth());
        gw->repaint();
    });
    EXPECT_EQ(0x00FF00, bufferPixel(11, 11));
    // The 2 by 2 image at (10, 10) ends at (11, 11), so this pixel stays white.
    EXPECT_EQ(kWhite, bufferPixel(12, 12));
    ASSERT_EQ(0, unlink("images/swap.png"));
    onProgramThread(
        [] { EXPECT_EQ("Cannot find image named swap.png", errorMessageOf([] { gw->drawImage("swap.png", 0, 0); })); });
}

TEST_F(ImageTest, ImagesLandPixelForPixelAndBlendWhereTranslucent) {
    // Opaque pixels with and without an alpha channel, a half-transparent
    // one, drawn over the edges: each pixel where the painter puts it. The
    // band image is cut by the edges to rows of 1 to 40 pixels.
    QImage band(40, 6, QImage::Format_RGB32);
    // Red and blue depend on the column and green on the row, so a shift in either direction
    // changes the colours. The largest values, 6 * 39 = 234 and 40 * 5 = 200, stay within a byte.
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < 40; x++) band.setPixel(x, y, qRgb(6 * x, 40 * y, 255 - 6 * x));
    }
    ASSERT_TRUE(band.save("band.png"));
    QImage pattern(5, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 5; x++) pattern.setPixel(x, y, qRgb(40 * x, 50 * y, 200));
    }
    ASSERT_TRUE(pattern.save("opaque.png"));
    ASSERT_TRUE(pattern.convertToFormat(QImage::Format_RGB32).save("plain.png"));
    QImage translucent = pattern;
    translucent.setPixel(2, 1, qRgba(0, 0, 0, 128));
    ASSERT_TRUE(translucent.save("translucent.png"));
    struct Place {
        const char* file;
        int x, y;
    };
    // The places leave different parts visible: at x = 467 the band keeps 500 - 467 = 33 columns,
    // at -33 it keeps 7 and at 499 just one; at y = 297 it keeps three rows and at -5 one.
    const Place places[] = {{"opaque.png", 20, 30}, {"plain.png", -2, -1},      {"opaque.png", 497, 298},
                            {"plain.png", 496, 10}, {"translucent.png", 60, 5}, {"opaque.png", 100, -3},
                            {"band.png", 7, 50},    {"band.png", 491, 60},      {"band.png", 492, 70},
                            {"band.png", 467, 80},  {"band.png", -31, 90},      {"band.png", -33, 100},
                            {"band.png", 499, 110}, {"band.png", 100, 297},     {"band.png", 200, -5}};
    QImage expected(500, 300, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The painter's own block ends it before the expected pixels are read.
        QPainter painter(&expected);
        for (const Place& place : places) painter.drawImage(place.x, place.y, QImage(place.file));
    }
    onProgramThread([&] {
        for (const Place& place : places) gw->drawImage(place.file, place.x, place.y);
    });
    int differing = 0;
    for (int y = 0; y < 300; y++) {
        for (int x = 0; x < 500; x++) {
            // The count goes up only for pixels that differ, and just the first five are reported
            // one by one. The mask drops the alpha byte, which bufferPixel's value is compared
            // without.
            if (bufferPixel(x, y) != static_cast<int>(expected.pixel(x, y) & 0xFFFFFF) && differing++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(0, differing);
    // The translucent pixel (2, 1) of the image placed at (60, 5) lands on (62, 6).
    // Half-transparent black over white must come out as a grey, neither skipped nor painted
    // solid.
    EXPECT_NE(kBlack, bufferPixel(62, 6));
    EXPECT_NE(kWhite, bufferPixel(62, 6));
}
