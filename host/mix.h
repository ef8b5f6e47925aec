// The FX Amount mix that ends most effects: the effect image (src2) cross-faded over the input
// (src1) into dst. 4-byte pixels use the plus form of constant-alpha compositing and leave byte 3
// to the keepAlpha rule; 3-byte pixels use the over form, which weights the effect image by
// amount^2/255 and so darkens towards the middle of the range.
#pragma once

#include <cstdint>

namespace zor {

// floor(x / 255) for x below 65536, in steps that vectorise on 16-bit lanes.
constexpr uint32_t div255(uint32_t x) { return (x + 1 + ((x + 1) >> 8)) >> 8; }

// floor(n / 65025) for n below 2^24: a multiply by the rounded-up reciprocal, exact in that range.
constexpr uint32_t div65025(uint32_t n) { return uint32_t((uint64_t(n) * 16909061u) >> 40); }

// nearest(((255 - a) * s1 + a * s2) / 255), exact in integers. 255 is odd, so the exact quotient is
// never halfway between two integers and adding 127 before the division rounds it. At most 255.
constexpr uint8_t mixPlus(uint32_t a, uint32_t s1, uint32_t s2) {
    return static_cast<uint8_t>(div255((255 - a) * s1 + a * s2 + 127));
}

// nearest(((255 - a) * s1 + (a * a / 255) * s2) / 255) with the real coefficient a*a/255: over the
// common denominator 65025 (odd) the numerator is an integer, so the same rounding holds.
constexpr uint8_t mixOver(uint32_t a, uint32_t s1, uint32_t s2) {
    return static_cast<uint8_t>(div65025((255 - a) * 255 * s1 + a * a * s2 + 32512));
}

// dst may equal src1. width or height of 0 mixes nothing. A pixel size other than 3 or 4 (only a
// host's own multi-frame record could bring one) touches nothing.
void mixFxAmount(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width,
                 uint32_t height, uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha);

}  // namespace zor
