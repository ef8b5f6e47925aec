// Glow dots along a segment: spacing, sizes, the 16.16 sprite walk, weights and border rules.
#include <gtest/gtest.h>

#include <vector>

#include "effects/voronoi/glow_dots.h"
#include "effects/voronoi/glow_sprite.h"

namespace zor::voronoi {
namespace {

struct Canvas {
    uint32_t width, height, bpp;
    std::vector<uint8_t> bytes;
    Canvas(uint32_t w, uint32_t h, uint32_t b) : width(w), height(h), bpp(b), bytes(size_t(w) * h * b, 0) {}
    ImageView view() { return ImageView{bytes.data(), width, height, bpp}; }
    const uint8_t* at(uint32_t x, uint32_t y) const { return bytes.data() + (size_t(y) * width + x) * bpp; }
    int touched() const {
        int n = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) n += at(x, y)[0] != 0 || (bpp == 4 && at(x, y)[3] != 0);
        return n;
    }
};

uint8_t sprite(int row, int col) { return glowSprite[size_t(row) * kGlowSpriteSize + size_t(col)]; }
uint8_t threeQuarters(uint8_t b0) { return uint8_t((b0 >> 1) + (b0 >> 2)); }

// One dot of full weight: a segment of length 0 has its single dot at its start.
void stampPoint(Canvas& c, float x, float y, float dotScale) {
    stampGlowDots(c.view(), x, y, x, y, GlowDotSettings{3.0f, dotScale, 0.1f});
}

TEST(GlowDots, SpacingFromDensity) {
    struct Case {
        float density, spacing;
    } cases[] = {{0.85f, 2.9999995f}, {0.0f, 20.0f}, {1.0f, 0.2f}, {0.995f, 0.2f}, {0.5f, 10.0f}};
    for (const Case& c : cases) EXPECT_EQ(glowDotSettings(c.density, 0.35f, 0.1f).flSpacing, c.spacing) << c.density;
}

TEST(GlowDots, OddSizeSamplesTheSpriteAtQuarterSteps) {
    for (uint32_t bpp : {3u, 4u}) {
        Canvas c(16, 16, bpp);
        stampPoint(c, 0.0f, 0.0f, 5.0f / 32.0f);  // size 5: 4 x 4 pixels around (8, 8)
        const int samples[4] = {0, 25, 51, 76};
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                const uint8_t* p = c.at(uint32_t(6 + i), uint32_t(6 + j));
                const uint8_t b0 = sprite(samples[j], samples[i]);
                EXPECT_EQ(p[0], b0) << i << "," << j;
                EXPECT_EQ(p[1], threeQuarters(b0));
                EXPECT_EQ(p[2], threeQuarters(b0));
                if (bpp == 4) {
                    EXPECT_EQ(p[3], 255);
                }
            }
        }
        int nonZeroSamples = 0;
        for (int row : samples)
            for (int col : samples) nonZeroSamples += sprite(row, col) != 0;
        EXPECT_EQ(c.touched(), bpp == 4 ? 16 : nonZeroSamples);
    }
}

TEST(GlowDots, DefaultDotSizeCoversTenPixelsEachWay) {
    Canvas c(32, 32, 4);
    stampPoint(c, 0.0f, 0.0f, 0.35f);  // trunc(32 * 0.35) = 11, drawn 10 x 10
    EXPECT_EQ(c.touched(), 100);
    EXPECT_EQ(c.at(11, 11)[3], 255);
    EXPECT_EQ(c.at(20, 20)[3], 255);
    EXPECT_EQ(c.at(10, 16)[3], 0);
    EXPECT_EQ(c.at(21, 16)[3], 0);
    EXPECT_EQ(c.at(16, 16)[0], sprite((5 * (8388608 / 11)) >> 16, (5 * (8388608 / 11)) >> 16));
}

TEST(GlowDots, DotsOnTheOutermostRowsAndColumnsAreSkippedAndOthersCut) {
    struct Case {
        float x, y;     // particle space; the frame is 16 x 12, centre pixel (8, 6)
        int touched;    // pixels with alpha 255 after one dot of size 6
    } cases[] = {
        {-8.0f, 0.0f, 0},   // centre column 0
        {7.0f, 0.0f, 0},    // centre column 15
        {0.0f, -6.0f, 0},   // centre row 0
        {0.0f, 5.0f, 0},    // centre row 11
        {20.0f, 0.0f, 0},   // outside
        {-7.0f, 0.0f, 24},  // centre column 1: columns -2..3, four of six left
        {6.0f, 4.0f, 25},   // centre (14, 10): columns 11..15 by rows 7..11
        {0.0f, 0.0f, 36},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 12, 4);
        stampPoint(canvas, c.x, c.y, 6.0f / 32.0f);
        int alpha = 0;
        for (uint32_t y = 0; y < 12; ++y)
            for (uint32_t x = 0; x < 16; ++x) alpha += canvas.at(x, y)[3] == 255;
        EXPECT_EQ(alpha, c.touched) << c.x << "," << c.y;
    }
}

TEST(GlowDots, CutDotsKeepTheirSpritePositions) {
    Canvas c(16, 12, 3);
    stampPoint(c, -7.0f, 0.0f, 6.0f / 32.0f);  // centre (1, 6), size 6, columns -2..3
    const int64_t step16 = 8388608 / 6;
    for (int j = 0; j < 6; ++j) {
        for (int i = 2; i < 6; ++i) {
            const uint8_t b0 = sprite(int((j * step16) >> 16), int((i * step16) >> 16));
            EXPECT_EQ(c.at(uint32_t(i - 2), uint32_t(3 + j))[0], b0) << i << "," << j;
        }
    }
}

TEST(GlowDots, OverlappingDotsAddAndSaturate) {
    Canvas once(16, 16, 4), twice(16, 16, 4), many(16, 16, 4);
    stampPoint(once, 0.0f, 0.0f, 0.25f);
    stampPoint(twice, 0.0f, 0.0f, 0.25f);
    stampPoint(twice, 0.0f, 0.0f, 0.25f);
    for (int k = 0; k < 40; ++k) stampPoint(many, 0.0f, 0.0f, 0.25f);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const int b = once.at(x, y)[0];
            EXPECT_EQ(twice.at(x, y)[0], std::min(255, 2 * b));
            EXPECT_EQ(twice.at(x, y)[1], threeQuarters(twice.at(x, y)[0]));
            if (once.at(x, y)[3] == 255 && b >= 7) {
                EXPECT_EQ(many.at(x, y)[0], 255);
                EXPECT_EQ(many.at(x, y)[1], 190);
            }
        }
    }
}

TEST(GlowDots, ShortSegmentGetsOneDotAtItsStart) {
    Canvas segment(32, 16, 4), point(32, 16, 4);
    // len 2 is shorter than the spacing 3: one dot at the start, weight 1 - 0 / denom.
    stampGlowDots(segment.view(), -4.0f, 0.0f, -2.0f, 0.0f, GlowDotSettings{3.0f, 0.1f, 0.1f});
    stampPoint(point, -4.0f, 0.0f, 0.1f);
    EXPECT_EQ(segment.bytes, point.bytes);
    EXPECT_GT(segment.touched(), 0);
}

TEST(GlowDots, DotsStepEvenlyAndNeverReachTheFarEnd) {
    // len 20, spacing 3: six dots, every 20/6 from x = -10; the dot weight falls toward the middle.
    Canvas c(64, 16, 4);
    stampGlowDots(c.view(), -10.0f, 0.0f, 10.0f, 0.0f, GlowDotSettings{2.9999995f, 2.0f / 32.0f, 0.1f});
    // Size 2 dots cover columns cx - 1 .. cx on rows 7, 8 (cx = trunc(px) + 32).
    std::vector<int> columns;
    for (uint32_t x = 0; x < 64; ++x)
        if (c.at(x, 8)[3] == 255) columns.push_back(int(x));
    EXPECT_EQ(columns, (std::vector<int>{21, 22, 25, 26, 28, 29, 31, 32, 34, 35, 37, 38}));
}

TEST(GlowDots, TweenScaleZeroShrinksEveryDotAwayFromTheEnds) {
    Canvas c(64, 16, 4);
    stampGlowDots(c.view(), 0.0f, 0.0f, 10.0f, 0.0f, GlowDotSettings{2.5f, 0.1f, 0.0f});
    // Dots at x = 0, 2.5, 5, 7.5 (columns 32, 34, 37, 39). The first has d = 0 and denom 0, and
    // takes the full weight (size 3); the others have weight 0.01, size 2, and add at most 2.
    EXPECT_EQ(c.at(32, 8)[0], sprite(42, 42));
    int small = 0;
    for (uint32_t x = 33; x < 64; ++x) {
        for (uint32_t y = 0; y < 16; ++y) {
            EXPECT_LE(c.at(x, y)[0], 2) << x << "," << y;
            small += c.at(x, y)[3] == 255;
        }
    }
    EXPECT_EQ(small, 12);
    for (uint32_t x : {34u, 37u, 39u}) EXPECT_EQ(c.at(x, 8)[0], uint8_t(float(sprite(64, 64)) * 0.01f)) << x;
}

}  // namespace
}  // namespace zor::voronoi
