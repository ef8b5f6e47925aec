// The glow sprite's given row, its core and its shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/voronoi/glow_sprite.h"

namespace zor::voronoi {
namespace {

// Row-major lookup with kGlowSpriteSize bytes per row.
int at(int row, int col) { return glowSprite[size_t(row) * kGlowSpriteSize + size_t(col)]; }

TEST(GlowSprite, RowThroughTheCentreHasTheGivenFallOff) {
    // Expected values along row 63, from the centre column 63 out to column 127, one for each
    // distance from 0 through 64.
    const int expected[65] = {
        255, 255, 255, 254, 253, 250, 246, 241, 233, 224, 214, 201, 189,  //
        177, 164, 152, 141, 132, 123, 114, 107, 102, 95,  91,  87,  83,   //
        79,  76,  72,  69,  66,  63,  60,  57,  54,  50,  47,  44,  40,   //
        37,  34,  30,  27,  23,  21,  18,  15,  14,  12,  11,  10,  9,    //
        9,   9,   9,   14,  13,  13,  12,  10,  9,   9,   8,   7,   6};
    for (int d = 0; d <= 64; ++d) EXPECT_EQ(at(63, 63 + d), expected[d]) << "distance " << d;
}

TEST(GlowSprite, PeakFillsExactlyTheFiveByFiveCore) {
    for (int row = 0; row < kGlowSpriteSize; ++row) {
        for (int col = 0; col < kGlowSpriteSize; ++col) {
            // Rows and columns 61 through 65 form the 5 x 5 block around the centre (63, 63); 255
            // must appear there and at no other pixel.
            const bool core = row >= 61 && row <= 65 && col >= 61 && col <= 65;
            EXPECT_EQ(at(row, col) == 255, core) << row << "," << col;
        }
    }
}

TEST(GlowSprite, NearlyRadiallySymmetricWithinRadius50) {
    int worstMirror = 0, worstDiagonal = 0;
    for (int row = 0; row < kGlowSpriteSize; ++row) {
        for (int col = 0; col < kGlowSpriteSize; ++col) {
            const int dr = row - 63, dc = col - 63;
            // Only pixels within radius 50 of the centre are compared.
            if (dr * dr + dc * dc > 50 * 50) continue;
            // 126 - row mirrors about row 63 and 126 - col about column 63, while at(col, row)
            // reads the transpose, the mirror about the main diagonal.
            worstMirror = std::max(worstMirror, std::abs(at(row, col) - at(126 - row, col)));
            worstMirror = std::max(worstMirror, std::abs(at(row, col) - at(row, 126 - col)));
            worstDiagonal = std::max(worstDiagonal, std::abs(at(row, col) - at(col, row)));
        }
    }
    EXPECT_LE(worstMirror, 12);
    EXPECT_LE(worstDiagonal, 8);
}

TEST(GlowSprite, FadesToAFaintFrameAlongTheEdges) {
    for (int row = 0; row < kGlowSpriteSize; ++row) {
        for (int col = 0; col < kGlowSpriteSize; ++col) {
            const double r = std::hypot(row - 63, col - 63);
            // Distance to the nearest border, 0 on the outermost rows and columns, with 127 as the
            // last index.
            const int edge = std::min(std::min(row, col), std::min(127 - row, 127 - col));
            const bool frame = edge < 12;
            if (r > 46) {
                EXPECT_LT(at(row, col), 22) << row << "," << col;
            }
            if (frame) {
                EXPECT_LE(at(row, col), 17) << row << "," << col;
            }
            // Beyond radius 53 and outside the 13-pixel border band the sprite must be exactly 0.
            if (r >= 53 && edge >= 13) {
                EXPECT_EQ(at(row, col), 0) << row << "," << col;
            }
        }
    }
    // Radial fall-off: never rising away from the centre along the centre row, up to the frame.
    for (int d = 1; d <= 52; ++d) EXPECT_LE(at(63, 63 + d), at(63, 62 + d));
}

}  // namespace
}  // namespace zor::voronoi
