// The gradient lookup's neighbours and wrap rules, the unclamped column carry, and the two
// luminance planes.
#include <gtest/gtest.h>

#include <vector>

#include "effects/gradient/gradient_index.h"
#include "effects/gradient/luma_plane.h"

namespace zor::gradient {
namespace {

// p, up and left are flat indices into a width by height plane: the pixel and the two neighbours
// the lookup is expected to read.
struct NeighbourCase {
    const char* name;
    uint32_t width, height;
    size_t p, up, left;
};

// Each plane value 7p + 3 is distinct, so reading the wrong neighbour changes the index. As the
// cases show, up is p - width, except that row 0 reads the same column of the last row. Left is p
// - 1, except that pixel 0 reads index width - 1.
TEST(GradientIndex, TakesNeighboursFromTheFlatPlaneWithWrap) {
    const NeighbourCase cases[] = {
        {"pixel 0: last row above, end of row 0 to the left", 4, 3, 0, 8, 3},
        {"row 0 takes the same column of the last row", 4, 3, 2, 10, 1},
        {"inner pixel", 4, 3, 5, 1, 4},
        {"first pixel of row 3 takes the end of row 2", 4, 5, 12, 8, 11},
        {"one pixel wide: left is the pixel above", 1, 4, 2, 1, 1},
        {"one pixel wide, pixel 0: last pixel above, itself to the left", 1, 4, 0, 3, 0},
        {"1 x 1: itself on both sides", 1, 1, 0, 0, 0},
    };
    for (const auto& k : cases) {
        std::vector<int32_t> plane(size_t(k.width) * k.height);
        for (size_t p = 0; p < plane.size(); ++p) plane[p] = int32_t(7 * p + 3);
        // Both light coordinates move, lightY = 256 - lightX, so a swapped x and y would also
        // show.
        for (int32_t light : {112, 128, 144}) {
            const uint32_t expected = tableIndex(plane[k.p], plane[k.up], plane[k.left], light, 256 - light);
            EXPECT_EQ(gradientIndex(plane.data(), k.p, k.width, k.height, light, 256 - light), expected) << k.name;
        }
    }
}

struct IndexCase {
    const char* name;
    int32_t c, up, left, lightX, lightY;
    uint32_t index;
};

// The cases fit index = ((lightY + c - up) * 256 + (lightX + c - left)) & 0xFFFF, with no clamp on
// either term. For example, c = 172, left = 0 gives column 300, and 128 * 256 + 300 = 129 * 256 +
// 44. Likewise c = 0, up = 142 gives row -14, and -3456 & 0xFFFF = 242 * 256 + 128.
TEST(GradientIndex, ColumnTermCarriesAndRowWraps) {
    const IndexCase cases[] = {
        {"flat at the centre", 90, 90, 90, 128, 128, 128 * 256 + 128},
        {"flat, light moved", 0, 0, 0, 112, 144, 144 * 256 + 112},
        {"column 300 carries into row 129", 172, 172, 0, 128, 128, 129 * 256 + 44},
        {"row -14 wraps to row 242", 0, 142, 0, 128, 128, 242 * 256 + 128},
        {"lowest column -142 borrows from the row", 0, 0, 254, 112, 128, 127 * 256 + 114},
        {"highest column 398", 254, 254, 0, 144, 128, 129 * 256 + 142},
        {"row -142 wraps, column -142 borrows from it", 0, 254, 254, 112, 112, 113 * 256 + 114},
        {"half-sum planes reach further", 382, 0, 0, 144, 144, uint32_t((526 * 256 + 526) & 0xFFFF)},
    };
    for (const auto& k : cases) EXPECT_EQ(tableIndex(k.c, k.up, k.left, k.lightX, k.lightY), k.index) << k.name;
}

// With equal values both differences are zero, so every pixel, wrapped edges included, lands on
// lightY * 256 + lightX.
TEST(GradientIndex, UniformPlaneLandsOnTheLightPosition) {
    std::vector<int32_t> plane(6 * 4, 77);
    for (size_t p = 0; p < plane.size(); ++p) {
        EXPECT_EQ(gradientIndex(plane.data(), p, 6, 4, 128, 128), 128u * 256 + 128);
        EXPECT_EQ(gradientIndex(plane.data(), p, 6, 4, 112, 144), 144u * 256 + 112);
    }
}

struct LumaCase {
    uint8_t bytes[4];
    int32_t luma, halfSum;
};

// Luma floors each weighted term on its own: 255 * 4899 >> 14 = 76, so white sums 76 + 149 + 29 =
// 254, and (1,1,0) gives 0. The half sum is (r + g + b) >> 1, so white gives 382.
TEST(LumaPlane, BothFormulasOnThreeAndFourBytePixels) {
    const LumaCase cases[] = {
        {{255, 0, 0, 9}, 76, 127},  {{0, 255, 0, 0}, 149, 127}, {{0, 0, 255, 255}, 29, 127},
        {{255, 255, 255, 1}, 254, 382}, {{0, 0, 0, 255}, 0, 0},   {{1, 1, 0, 200}, 0, 1},
        {{100, 100, 100, 0}, 98, 150},  {{200, 200, 200, 7}, 198, 300},
    };
    for (uint32_t b : {3u, 4u}) {
        std::vector<uint8_t> pixels;
        // Only the first b bytes of each case are packed, so 3-byte pixels drop the fourth byte
        // entirely.
        for (const auto& k : cases) pixels.insert(pixels.end(), k.bytes, k.bytes + b);
        // Two rows, so that the row partition of the fill is exercised too.
        const ImageView input{pixels.data(), uint32_t(std::size(cases) / 2), 2, b};
        // Starts at -1 so that any entry the fill skips is caught.
        std::vector<int32_t> luma(std::size(cases), -1), halfSum(std::size(cases), -1);
        fillLumaPlane(luma.data(), input);
        fillHalfSumPlane(halfSum.data(), input);
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(luma[i], cases[i].luma) << "pixel " << i << ", " << b << " bytes";
            EXPECT_EQ(halfSum[i], cases[i].halfSum) << "pixel " << i << ", " << b << " bytes";
        }
    }
}

TEST(LumaPlane, AlphaBytePlaysNoPart) {
    // Alpha takes the values 0, 51, ..., 255.
    for (uint32_t alpha = 0; alpha < 256; alpha += 51) {
        std::vector<uint8_t> pixel{31, 141, 59, uint8_t(alpha)};
        int32_t luma = -1, halfSum = -1;
        fillLumaPlane(&luma, ImageView{pixel.data(), 1, 1, 4});
        fillHalfSumPlane(&halfSum, ImageView{pixel.data(), 1, 1, 4});
        EXPECT_EQ(luma, ((31 * 4899) >> 14) + ((141 * 9617) >> 14) + ((59 * 1869) >> 14));
        EXPECT_EQ(halfSum, (31 + 141 + 59) >> 1);
    }
}

// Rows of four pixels at a time take a vector path on some targets: every byte value in every
// position, with ragged row ends, must give the per-pixel formulas.
TEST(LumaPlane, EveryByteValueInEveryPositionMatchesThePixelFormulas) {
    // Widths 256 to 253 leave 0, 3, 2 and 1 pixels after the last full group of four.
    for (uint32_t b : {3u, 4u})
        for (uint32_t width : {256u, 255u, 254u, 253u}) {
            // Four rows give each channel k, and byte 3 on 4-byte pixels, a row y = k where it
            // runs through every value x from 0 to width - 1.
            const uint32_t height = 4;
            std::vector<uint8_t> pixels(size_t(width) * height * b);
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    for (uint32_t k = 0; k < b; ++k)
                        pixels[(size_t(y) * width + x) * b + k] =
                            uint8_t(k == y ? x : (x * 97 + k * 51 + y * 13) & 0xFF);
            const ImageView input{pixels.data(), width, height, b};
            std::vector<int32_t> luma(size_t(width) * height), halfSum(size_t(width) * height);
            fillLumaPlane(luma.data(), input);
            fillHalfSumPlane(halfSum.data(), input);
            for (size_t p = 0; p < luma.size(); ++p) {
                const uint8_t* px = &pixels[p * b];
                ASSERT_EQ(luma[p], ((px[0] * 4899) >> 14) + ((px[1] * 9617) >> 14) + ((px[2] * 1869) >> 14)) << p;
                ASSERT_EQ(halfSum[p], (px[0] + px[1] + px[2]) >> 1) << p;
            }
        }
}

}  // namespace
}  // namespace zor::gradient
