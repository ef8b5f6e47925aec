// The FX Amount mix that ends most effects: the effect image (src2) cross-faded over the input
// (src1) into dst. 4-byte pixels use the plus form of constant-alpha compositing and leave byte 3
// to the keepAlpha rule; 3-byte pixels use the over form, which weights the effect image by
// amount^2/255 and so darkens towards the middle of the range.
#pragma once

#include <cstdint>

namespace zor {

// nearest(((255 - a) * s1 + a * s2) / 255), computed exactly in integers. 255 is odd, so the
// exact quotient is never halfway between two integers and adding 127 before dividing rounds it.
constexpr uint8_t mixPlus(uint32_t a, uint32_t s1, uint32_t s2) {
    uint32_t v = ((255 - a) * s1 + a * s2 + 127) / 255;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// nearest(((255 - a) * s1 + (a * a / 255) * s2) / 255) with the real coefficient a*a/255: over the
// common denominator 65025 (odd) the numerator is an integer, so the same rounding trick holds.
constexpr uint8_t mixOver(uint32_t a, uint32_t s1, uint32_t s2) {
    return static_cast<uint8_t>(((255 - a) * 255 * s1 + a * a * s2 + 32512) / 65025);
}

// dst may equal src1. width or height of 0 mixes nothing. A pixel size other than 3 or 4 (only a
// host's own multi-frame record could bring one) touches nothing.
void mixFxAmount(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width,
                 uint32_t height, uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha);

}  // namespace zor
