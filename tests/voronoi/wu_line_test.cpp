// The anti-aliased line drawers: full-colour lines, the worked white-on-black line, the
// luminance-ordered blend, alpha, and that nothing outside the ends' rectangle is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "effects/voronoi/wu_line.h"

namespace zor::voronoi {
namespace {

constexpr uint8_t kUntouched = 0x5A;

// A small image of 3- or 4-byte pixels, filled with one colour.
struct Canvas {
    int32_t width, height, bytes;
    std::vector<uint8_t> pixels;
    Canvas(int32_t w, int32_t h, int32_t b, std::vector<uint8_t> fill)
        : width(w), height(h), bytes(b), pixels(size_t(w * h * b)) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = fill[i % size_t(b)];
    }
    uint8_t* at(int32_t x, int32_t y) { return &pixels[size_t((y * width + x) * bytes)]; }
    std::vector<uint8_t> pixel(int32_t x, int32_t y) { return std::vector<uint8_t>(at(x, y), at(x, y) + bytes); }
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a = 0) {
        if (bytes == 4) drawWuLine32(pixels.data(), width, x0, y0, x1, y1, c0, c1, c2, a);
        else drawWuLine24(pixels.data(), width, x0, y0, x1, y1, c0, c1, c2);
    }
};

struct FullColourCase {
    const char* name;
    int32_t x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels;  // every pixel written, all in full colour
};

TEST(WuLine, FullColourLines) {
    const FullColourCase cases[] = {
        {"both ends equal", 3, 2, 3, 2, {{3, 2}}},
        {"horizontal, right to left", 5, 3, 1, 3, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"vertical, bottom up", 2, 4, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"diagonal down-right", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonal down-left", 5, 0, 2, 3, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
    };
    for (int bytes : {3, 4}) {
        for (const FullColourCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bytes == 4 ? " (32-bit)" : " (24-bit)"));
            Canvas canvas(7, 6, bytes, {kUntouched, kUntouched, kUntouched, kUntouched});
            canvas.line(c.x0, c.y0, c.x1, c.y1, 10, 20, 30, 40);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const bool onLine = std::find(c.pixels.begin(), c.pixels.end(), std::pair{x, y}) != c.pixels.end();
                    std::vector<uint8_t> expected = {10, 20, 30, 40};
                    if (!onLine) expected = {kUntouched, kUntouched, kUntouched, kUntouched};
                    expected.resize(size_t(bytes));
                    EXPECT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// White from (0, 0) to (4, 1) on black: step 16384, shares 191/64, 127/128, 63/192.
TEST(WuLine, WhiteLineOnBlackWorkedExample) {
    const int expected[2][5] = {{255, 191, 127, 63, 0}, {0, 64, 128, 192, 255}};
    for (int bytes : {3, 4}) {
        SCOPED_TRACE(bytes);
        Canvas canvas(5, 2, bytes, {0, 0, 0, 7});
        canvas.line(0, 0, 4, 1, 255, 255, 255, 200);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas.at(x, y)[i], expected[y][x]) << x << "," << y;
                // Alpha goes onto every touched pixel, whatever its share; (4, 0) is not touched.
                if (bytes == 4) {
                    EXPECT_EQ(canvas.at(x, y)[3], (x == 4 && y == 0) || (x == 0 && y == 1) ? 7 : 200);
                }
            }
        }
    }
}

TEST(WuLine, WhiteOnBlackGivesEachShareExactly) {
    for (uint32_t k = 0; k < 256; ++k) EXPECT_EQ(wuBlendByte(255, 0, k), k);
    // The blend rounds in double precision, not with an integer division.
    EXPECT_EQ(wuBlendByte(51, 0, 155), 30);
    EXPECT_EQ(wuBlendByte(0, 51, 155), 30);
    EXPECT_EQ(wuBlendByte(7, 7, 200), 7);
}

// A steep line with the same shares as the worked example, over a coloured background.
struct BlendCase {
    const char* name;
    uint8_t line[3];
    uint8_t background[3];
    uint8_t expected[3];  // pixel (0, 1), where the line's share is 191
};

TEST(WuLine, BlendFollowsTheLuminanceOrder) {
    const BlendCase cases[] = {
        // Background darker than the line: k = share, each byte between the two.
        {"darker background", {200, 100, 50}, {0, 0, 0}, {149, 74, 37}},
        // Brighter background: k = 255 - share. Byte 1 (line below background) agrees with the
        // luminance order and gets the plain mix; byte 0 (line above background) disagrees and
        // gets the shares exchanged: 64 where a plain mix gives 191.
        {"brighter background", {255, 0, 0}, {0, 100, 0}, {64, 25, 0}},
        // Equal luminance (0.587*6 + 0.114*95 = 0.299*48) counts as darker: k = share.
        {"equal luminance", {0, 0, 48}, {95, 6, 0}, {71, 4, 35}},
        {"same colour", {90, 80, 70}, {90, 80, 70}, {90, 80, 70}},
    };
    ASSERT_EQ(wuLuminance(0, 0, 48), wuLuminance(95, 6, 0));
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(2, 5, 3, {c.background[0], c.background[1], c.background[2]});
        canvas.line(0, 0, 1, 4, c.line[0], c.line[1], c.line[2]);
        EXPECT_EQ(canvas.pixel(0, 1), (std::vector<uint8_t>{c.expected[0], c.expected[1], c.expected[2]}));
    }
}

TEST(WuLine, LineColourOverItselfStaysTheLineColour) {
    Canvas canvas(20, 9, 4, {33, 66, 99, 0});
    canvas.line(1, 8, 18, 2, 33, 66, 99, 255);
    canvas.line(3, 0, 7, 8, 33, 66, 99, 255);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(canvas.at(x, y)[0], 33);
            EXPECT_EQ(canvas.at(x, y)[1], 66);
            EXPECT_EQ(canvas.at(x, y)[2], 99);
        }
}

// Random segments in small images: drawn the same from either end, the 24-bit colours equal the
// 32-bit ones, and nothing outside the rectangle of the two ends changes.
TEST(WuLine, EitherDirectionAndEitherPixelSizeDrawTheSame) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 500; ++trial) {
        const int w = 1 + int(rng() % 24), h = 1 + int(rng() % 24);
        const int x0 = int(rng() % w), y0 = int(rng() % h), x1 = int(rng() % w), y1 = int(rng() % h);
        const uint8_t c0 = uint8_t(rng()), c1 = uint8_t(rng()), c2 = uint8_t(rng());
        std::vector<uint8_t> fill = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 9};
        Canvas forward(w, h, 4, fill), backward(w, h, 4, fill), packed(w, h, 3, fill);
        // A first line underneath, so that the blend meets varied backgrounds.
        forward.line(0, 0, w - 1, h - 1, c2, c0, c1, 1);
        backward.line(0, 0, w - 1, h - 1, c2, c0, c1, 1);
        packed.line(0, 0, w - 1, h - 1, c2, c0, c1);
        const Canvas before = forward;
        forward.line(x0, y0, x1, y1, c0, c1, c2, 255);
        backward.line(x1, y1, x0, y0, c0, c1, c2, 255);
        packed.line(x0, y0, x1, y1, c0, c1, c2);
        ASSERT_EQ(forward.pixels, backward.pixels) << x0 << "," << y0 << " " << x1 << "," << y1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) &&
                                    y <= std::max(y0, y1);
                const size_t at = size_t((y * w + x) * 4);
                if (!inside) {
                    ASSERT_EQ(0, std::memcmp(&forward.pixels[at], &before.pixels[at], 4)) << x << "," << y;
                }
                ASSERT_EQ(0, std::memcmp(&forward.pixels[at], &packed.pixels[size_t((y * w + x) * 3)], 3));
            }
        }
    }
}

// A line more than 65536 times as long as it is tall has an accumulator step of 0: it stays on its
// first row and ends at its last pixel, inside an image just big enough for it.
TEST(WuLine, VeryShallowLineStaysInItsRectangle) {
    const int32_t width = 65540;
    for (int bytes : {3, 4}) {
        SCOPED_TRACE(bytes);
        Canvas canvas(width, 2, bytes, {0, 0, 0, 0});
        canvas.line(0, 0, width - 1, 1, 200, 200, 200, 255);
        EXPECT_EQ(canvas.at(width - 1, 1)[0], 200);
        EXPECT_EQ(canvas.at(width / 2, 0)[0], 200);
        EXPECT_EQ(canvas.at(width / 2, 1)[0], 0);
    }
}

}  // namespace
}  // namespace zor::voronoi
