#pragma once

#include <cstdint>

namespace zor {

// Weights of bytes 0, 1 and 2 in the luminance of the lighting and voxel effects, in units of
// 2^-kLumaShift. The vector forms take their factors from here. (The Voronoi effects weigh a pixel
// in double precision with their own order of sums: a different formula, kept with them.)
inline constexpr uint32_t kLumaWeights[3] = {4899, 9617, 1869};
inline constexpr uint32_t kLumaShift = 14;

// Luminance of a pixel from its first three bytes as stored; each product is shifted on its own,
// so white gives 76 + 149 + 29 = 254, never 255.
inline uint32_t computeLuma(const uint8_t* pixel) {
    return ((pixel[0] * kLumaWeights[0]) >> kLumaShift) + ((pixel[1] * kLumaWeights[1]) >> kLumaShift) +
           ((pixel[2] * kLumaWeights[2]) >> kLumaShift);
}

}  // namespace zor
