// One row of each emboss step: the grey value, the three-tap emboss filter and the FX Amount mix.
// The whole-frame passes and the frame step run these over blocks of rows. Each function is a
// template over the pixel size so that the column loop has a fixed stride and vectorises; 4-byte
// pixels are handled as little-endian 32-bit words (byte 0 in the low bits), and the mix keeps
// every intermediate value within 16 bits so that it runs on 16-bit vector lanes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/mix.h"

namespace zor::gradient {

static_assert(std::endian::native == std::endian::little, "4-byte pixels are read as little-endian words");

// ((p0 + p1 + p2) x 341) >> 10: just under a third of the sum, 0..254.
constexpr uint32_t embossGrey(uint32_t p0, uint32_t p1, uint32_t p2) { return ((p0 + p1 + p2) * 341u) >> 10; }

// s + 128 clamped to 0..255.
constexpr uint32_t embossBias(int32_t s) {
    const int32_t v = s + 128;
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline uint32_t embossLoadWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

inline void embossStoreWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }

// Byte 0 of columns 1 .. width - 2 becomes the pixel's grey value; nothing else changes.
template <uint32_t B>
void embossGreyRow(uint8_t* row, uint32_t width) {
    if (width < 3) return;
    const size_t last = width - 1;
    if constexpr (B == 4) {
        for (size_t c = 1; c < last; ++c) {
            const uint32_t w = embossLoadWord(row + c * 4);
            const uint32_t g = embossGrey(w & 0xFFu, (w >> 8) & 0xFFu, (w >> 16) & 0xFFu);
            embossStoreWord(row + c * 4, (w & ~0xFFu) | g);
        }
    } else {
        for (size_t c = 1; c < last; ++c) {
            uint8_t* p = row + c * B;
            p[0] = uint8_t(embossGrey(p[0], p[1], p[2]));
        }
    }
}

// Byte offset, from a pixel, of neighbourhood position 0..8 in a frame of rowBytes per row.
inline ptrdiff_t embossTapOffset(size_t position, ptrdiff_t rowBytes, uint32_t bytesPerPixel) {
    const ptrdiff_t dr = ptrdiff_t(position / 3) - 1;
    const ptrdiff_t dc = ptrdiff_t(position % 3) - 1;
    return dr * rowBytes + dc * ptrdiff_t(bytesPerPixel);
}

// Work pixels of columns 1 .. width - 2 of one inner row: bytes 0..2 = 2 x positive tap - centre -
// negative tap + 128, clamped, from byte 0 of the input; byte 3 of 4-byte pixels = the input's alpha.
// in points at the row's first pixel; its neighbour rows are read through the tap offsets. When
// copy is not null the same pixels go there too (the mix at FX Amount 1 gives exactly them).
template <uint32_t B>
void embossRow(const uint8_t* in, uint8_t* work, uint8_t* copy, uint32_t width, ptrdiff_t positiveOffset,
               ptrdiff_t negativeOffset) {
    if (width < 3) return;
    const size_t last = width - 1;
    const uint8_t* positive = in + positiveOffset;
    const uint8_t* negative = in + negativeOffset;
    if constexpr (B == 4) {
        for (size_t c = 1; c < last; ++c) {
            const size_t i = c * 4;
            const uint32_t centre = embossLoadWord(in + i);
            const int32_t s = 2 * int32_t(embossLoadWord(positive + i) & 0xFFu) - int32_t(centre & 0xFFu) -
                              int32_t(embossLoadWord(negative + i) & 0xFFu);
            const uint32_t pixel = (centre & 0xFF000000u) | embossBias(s) * 0x010101u;
            embossStoreWord(work + i, pixel);
            if (copy != nullptr) embossStoreWord(copy + i, pixel);
        }
    } else {
        for (size_t c = 1; c < last; ++c) {
            const size_t i = c * B;
            const int32_t s = 2 * int32_t(positive[i]) - int32_t(in[i]) - int32_t(negative[i]);
            const uint8_t v = uint8_t(embossBias(s));
            work[i] = v;
            work[i + 1] = v;
            work[i + 2] = v;
            if (copy != nullptr) {
                copy[i] = v;
                copy[i + 1] = v;
                copy[i + 2] = v;
            }
        }
    }
}

// One run of pixels of the mix with the input's alpha kept, by the framework's 16-bit formulas
// (mixPlus16 for 4-byte pixels, mixOver16 for 3-byte pixels): the bytes mixFxAmount gives for them.
// dst must not overlap src1 or src2. 4-byte pixels are mixed in all four bytes with one weight,
// which keeps the loop uniform, and get the input's alpha back afterwards.
template <uint32_t B>
void embossMixRow(uint8_t* __restrict dst, const uint8_t* __restrict src1, const uint8_t* __restrict src2,
                  size_t pixels, uint32_t amount) {
    const size_t n = pixels * B;
    if constexpr (B == 4) {
        const uint16_t inverse = uint16_t(255 - amount), a = uint16_t(amount);
        for (size_t i = 0; i < n; ++i) dst[i] = mixPlus16(inverse, a, src1[i], src2[i]);
        for (size_t i = 0; i < n; i += 4) {
            const uint32_t alpha = embossLoadWord(src1 + i) & 0xFF000000u;
            embossStoreWord(dst + i, (embossLoadWord(dst + i) & 0x00FFFFFFu) | alpha);
        }
    } else {
        const OverFactors f = overFactors(amount);
        for (size_t i = 0; i < n; ++i) dst[i] = mixOver16(f, src1[i], src2[i]);
    }
}

}  // namespace zor::gradient
