// The FX Amount mix that ends most effects: the effect image (src2) cross-faded over the input
// (src1) into dst. 4-byte pixels use the plus form of constant-alpha compositing and leave byte 3
// to the keepAlpha rule; 3-byte pixels use the over form, which weights the effect image by
// amount^2/255 and so darkens towards the middle of the range.
#pragma once

#include <cstdint>

namespace zor {

// floor(v / 255) for v up to 65535. Written as a plain division: on 16-bit lanes the compiler divides
// by the constant with a multiply-high and a shift.
constexpr uint16_t div255(uint32_t v) { return static_cast<uint16_t>(v / 255); }

// Added to a numerator before the division by 255 so that the quotient rounds to nearest: 255 is
// odd, so an exact quotient is never halfway between two integers.
inline constexpr uint16_t kMixRounding = 127;

// nearest(((255 - a) * s1 + a * s2) / 255), exact in 16-bit integers (so that it vectorises on
// 16-bit lanes): 255 is odd, so the exact quotient is never halfway between two integers and adding
// 127 rounds it; the sum stays below 65153.
constexpr uint8_t mixPlus16(uint16_t inverse, uint16_t amount, uint8_t s1, uint8_t s2) {
    return static_cast<uint8_t>(div255(static_cast<uint16_t>(inverse * s1 + amount * s2 + kMixRounding)));
}

constexpr uint8_t mixPlus(uint32_t a, uint32_t s1, uint32_t s2) {
    return mixPlus16(static_cast<uint16_t>(255 - a), static_cast<uint16_t>(a), static_cast<uint8_t>(s1),
                     static_cast<uint8_t>(s2));
}

// nearest(((255 - a) * s1 + (a * a / 255) * s2) / 255) with the real coefficient a*a/255. Over the
// common denominator 65025 (odd) the numerator n = 255 (255 - a) s1 + a^2 s2 is an integer, so the
// result is floor((n + 32512) / 65025). Taken as two floor divisions by 255, with a^2 = 255 k + m
// and 32512 = 255 * 127 + 127, that is
//   floor(((255 - a) s1 + k s2 + 127 + floor((m s2 + 127) / 255)) / 255),
// every step within 16 bits, so that it vectorises on 16-bit lanes.
struct OverFactors {
    uint16_t inverse;  // 255 - a
    uint16_t k;        // floor(a^2 / 255)
    uint16_t m;        // a^2 mod 255
};

constexpr OverFactors overFactors(uint32_t a) {
    return OverFactors{static_cast<uint16_t>(255 - a), static_cast<uint16_t>(a * a / 255),
                       static_cast<uint16_t>(a * a % 255)};
}

constexpr uint8_t mixOver16(OverFactors f, uint8_t s1, uint8_t s2) {
    const uint16_t spill = div255(static_cast<uint16_t>(f.m * s2 + kMixRounding));
    return static_cast<uint8_t>(div255(static_cast<uint16_t>(f.inverse * s1 + f.k * s2 + kMixRounding + spill)));
}

constexpr uint8_t mixOver(uint32_t a, uint32_t s1, uint32_t s2) {
    return mixOver16(overFactors(a), static_cast<uint8_t>(s1), static_cast<uint8_t>(s2));
}

// dst may equal src1. width or height of 0 mixes nothing. A pixel size other than 3 or 4 (only a
// host's own multi-frame record could bring one) touches nothing.
void mixFxAmount(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width,
                 uint32_t height, uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha);

}  // namespace zor
