#pragma once

#include <cstdint>

namespace zor {

// Luminance of a pixel from its first three bytes as stored, weights in units of 2^-14; each
// product is shifted on its own, so white gives 76 + 149 + 29 = 254, never 255.
inline uint32_t computeLuma(const uint8_t* pixel) {
    return ((pixel[0] * 4899u) >> 14) + ((pixel[1] * 9617u) >> 14) + ((pixel[2] * 1869u) >> 14);
}

}  // namespace zor
