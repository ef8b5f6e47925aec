// The generated input pictures: repeatable to the byte, and the sample picture holding what makes
// every effect show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "tools/test_pattern.h"

namespace ffhost::test {
namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

uint8_t channel(const Image& image, uint32_t x, uint32_t y, uint32_t c) {
    return image.row(y)[size_t(x) * image.nBytesPerPixel + c];
}

// The sample picture is drawn in integers only, so these bytes are the same on every platform; a
// cross-platform comparison of plug-in output starts from them.
TEST(SamplePicture, BytesArePinned) {
    EXPECT_EQ(fnv1a(drawPattern("sample", 640, 480, 3).aPixels), 0x71f764f36e5e9ab0ull);
    EXPECT_EQ(fnv1a(drawPattern("sample", 97, 61, 4).aPixels), 0x7914a30b55e47bd9ull);
}

TEST(SamplePicture, RepeatableAndTheSameInBothPixelSizes) {
    const Image a = drawPattern("sample", 200, 150, 4);
    EXPECT_EQ(a.aPixels, drawPattern("sample", 200, 150, 4).aPixels);
    const Image rgb = drawPattern("sample", 200, 150, 3);
    for (uint32_t y = 0; y < 150; ++y)
        for (uint32_t x = 0; x < 200; ++x) {
            for (uint32_t c = 0; c < 3; ++c) ASSERT_EQ(channel(a, x, y, c), channel(rgb, x, y, c)) << x << "," << y;
            ASSERT_EQ(channel(a, x, y, 3), 255) << x << "," << y;
        }
}

TEST(SamplePicture, HasASmoothRampHardEdgesAndFineDetail) {
    const Image s = drawPattern("sample", 640, 480, 3);
    // The top rows: a grey ramp from 0 to 255, never falling, in steps of at most one level.
    for (uint32_t x = 0; x < 640; ++x) {
        ASSERT_EQ(channel(s, x, 10, 0), channel(s, x, 10, 1));
        ASSERT_EQ(channel(s, x, 10, 0), channel(s, x, 10, 2));
        if (x > 0) {
            ASSERT_GE(channel(s, x, 10, 0), channel(s, x - 1, 10, 0));
            ASSERT_LE(channel(s, x, 10, 0) - channel(s, x - 1, 10, 0), 1);
        }
    }
    EXPECT_EQ(channel(s, 0, 10, 0), 0);
    EXPECT_EQ(channel(s, 639, 10, 0), 255);

    size_t hardSteps = 0, softSteps = 0;
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 1; x < 640; ++x) {
            const int step = std::abs(channel(s, x, y, 0) - channel(s, x - 1, y, 0)) +
                             std::abs(channel(s, x, y, 1) - channel(s, x - 1, y, 1)) +
                             std::abs(channel(s, x, y, 2) - channel(s, x - 1, y, 2));
            if (step >= 300) ++hardSteps;
            if (step > 0 && step <= 3) ++softSteps;
            colours.insert(uint32_t(channel(s, x, y, 0)) << 16 | uint32_t(channel(s, x, y, 1)) << 8 |
                           channel(s, x, y, 2));
        }
    EXPECT_GT(hardSteps, 10000u);   // lines, glyphs, spokes, bars and shape outlines
    EXPECT_GT(softSteps, 50000u);   // gradients and the ramp
    EXPECT_GT(colours.size(), 5000u);
}

TEST(SamplePicture, DrawsAtEveryShapeOfSize) {
    for (uint32_t w : {1u, 2u, 3u, 7u, 8u, 16u, 641u})
        for (uint32_t h : {1u, 2u, 3u, 7u, 8u, 16u, 479u}) {
            const Image s = drawPattern("sample", w, h, 4);
            ASSERT_EQ(s.aPixels.size(), size_t(w) * h * 4);
        }
}

TEST(OtherPatterns, RampAndChecker) {
    const Image ramp = drawPattern("ramp", 256, 2, 3);
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 2; ++y) ASSERT_EQ(channel(ramp, x, y, 1), x);
    const Image checker = drawPattern("checker", 16, 16, 4);
    struct Case {
        uint32_t x, y;
        uint8_t value;
    };
    for (Case c : {Case{0, 0, 255}, Case{7, 7, 255}, Case{8, 0, 0}, Case{0, 8, 0}, Case{8, 8, 255}, Case{15, 7, 0}}) {
        EXPECT_EQ(channel(checker, c.x, c.y, 0), c.value) << c.x << "," << c.y;
        EXPECT_EQ(channel(checker, c.x, c.y, 3), 255);
    }
}

TEST(OtherPatterns, UnknownNameAndBadSizeAreRefused) {
    EXPECT_FALSE(isPatternName("noise"));
    EXPECT_TRUE(isPatternName("sample"));
    EXPECT_THROW(drawPattern("noise", 4, 4, 3), std::invalid_argument);
    EXPECT_THROW(drawPattern("sample", 0, 4, 3), std::invalid_argument);
}

}  // namespace
}  // namespace ffhost::test
