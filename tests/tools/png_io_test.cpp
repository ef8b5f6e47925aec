// PNG reading and writing, and the row order of the two frame orientations.
#include <gtest/gtest.h>
#include <png.h>

#include <stdexcept>

#include "tests/tools/tools_test_support.h"
#include "tools/png_io.h"

namespace ffhost::test {
namespace {

TEST(PngIo, RoundTripKeepsEveryByte) {
    struct Case {
        uint32_t width, height, bytesPerPixel;
    };
    // Shapes cover a single pixel, rows of odd length such as 5×3=15 bytes, and a wide and a tall
    // image of 17, each read back at the pixel size it was written with.
    for (Case c : {Case{1, 1, 3}, Case{1, 1, 4}, Case{5, 3, 3}, Case{5, 3, 4}, Case{17, 2, 3}, Case{2, 17, 4}}) {
        ScratchDir dir;
        const Image image = unevenImage(c.width, c.height, c.bytesPerPixel);
        writePng(dir.file("a.png"), image);
        const Image back = readPng(dir.file("a.png"), c.bytesPerPixel);
        EXPECT_EQ(back.nWidth, c.width);
        EXPECT_EQ(back.nHeight, c.height);
        EXPECT_EQ(back.nBytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(back.aPixels, image.aPixels) << c.width << "x" << c.height << "x" << c.bytesPerPixel;
    }
}

// Bytes 0, 1, 2 are red, green, blue in the file: a reader asking for BGR sees them reversed, and
// the first row in memory is the top row of the file.
TEST(PngIo, FileChannelsAreBytesInOrder) {
    ScratchDir dir;
    Image image = makeImage(1, 2, 4);
    image.aPixels = {10, 20, 30, 40, 50, 60, 70, 80};
    writePng(dir.file("a.png"), image);

    // The file is read here with libpng's simplified API rather than readPng, so the check is of
    // the bytes on disk, not of a reader that merely undoes the writer.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, dir.file("a.png").c_str()));
    png.format = PNG_FORMAT_BGRA;
    uint8_t bgra[8] = {};
    // A row stride of 4 is one 4-byte pixel; the first RGBA pixel 10, 20, 30, 40 comes back as 30,
    // 20, 10, 40.
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, bgra, 4, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(bgra, bgra + 8), (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(PngIo, ChannelCountConversions) {
    ScratchDir dir;
    Image rgb = makeImage(2, 1, 3);
    rgb.aPixels = {1, 2, 3, 200, 201, 202};
    writePng(dir.file("rgb.png"), rgb);
    // A 3-byte file read as 4 bytes gains an alpha of 255 on each pixel.
    EXPECT_EQ(readPng(dir.file("rgb.png"), 4).aPixels, (std::vector<uint8_t>{1, 2, 3, 255, 200, 201, 202, 255}));

    // Alpha removed by compositing onto black: opaque pixels stay, transparent ones become black.
    Image rgba = makeImage(2, 1, 4);
    rgba.aPixels = {90, 100, 110, 255, 90, 100, 110, 0};
    writePng(dir.file("rgba.png"), rgba);
    EXPECT_EQ(readPng(dir.file("rgba.png"), 3).aPixels, (std::vector<uint8_t>{90, 100, 110, 0, 0, 0}));
}

TEST(PngIo, FailuresNameTheFile) {
    ScratchDir dir;
    writeTextFile(dir.file("not.png"), "this is not a PNG file at all");
    struct Case {
        std::string path;
        bool write;
    };
    // A missing file, a file that is not PNG and a write into a folder that does not exist must
    // each throw std::runtime_error whose message holds the path.
    for (const Case& c : {Case{dir.file("missing.png"), false}, Case{dir.file("not.png"), false},
                          Case{dir.file("no/such/folder/out.png"), true}}) {
        try {
            if (c.write) writePng(c.path, makeImage(2, 2, 3));
            else readPng(c.path, 3);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(FrameOrientation, SecondOrientationReversesRows) {
    const Image picture = unevenImage(3, 4, 4);
    // Orientation 1 keeps the rows in the same order.
    EXPECT_EQ(pictureToFrame(picture, 1).aPixels, picture.aPixels);
    // Orientation 2 reverses rows: with 4 rows, frame row y is picture row 3 − y, compared over 12
    // bytes, 3 pixels of 4.
    const Image frame = pictureToFrame(picture, 2);
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::vector<uint8_t>(frame.row(y), frame.row(y) + 12),
                  std::vector<uint8_t>(picture.row(3 - y), picture.row(3 - y) + 12)) << y;
    // frameToPicture with the same orientation undoes the reversal byte for byte.
    EXPECT_EQ(frameToPicture(frame, 2).aPixels, picture.aPixels);
}

TEST(ImageSize, RefusesEmptyHugeAndOddPixelSizes) {
    EXPECT_NO_THROW(makeImage(1, 1, 3));
    EXPECT_NO_THROW(makeImage(kMaxImageSide, 1, 4));
    // makeImage throws std::invalid_argument for a zero side, a side one above kMaxImageSide, and
    // pixel sizes of 2 or 5 bytes, while kMaxImageSide itself is accepted.
    for (auto [w, h, b] : {std::tuple{0u, 1u, 3u}, std::tuple{1u, 0u, 3u}, std::tuple{kMaxImageSide + 1, 1u, 3u},
                           std::tuple{1u, kMaxImageSide + 1, 4u}, std::tuple{1u, 1u, 2u}, std::tuple{1u, 1u, 5u}})
        EXPECT_THROW(makeImage(w, h, b), std::invalid_argument) << w << "x" << h << "x" << b;
}

}  // namespace
}  // namespace ffhost::test
