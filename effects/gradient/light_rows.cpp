#include "effects/gradient/light_rows.h"

#include <bit>
#include <cstring>

#include "effects/gradient/gradient_index.h"
#include "effects/gradient/parallel_rows.h"

namespace zor::gradient {

namespace {

enum class ByteThree { kNone, kCopied, kShaded, kOpaque };

// A 4-byte pixel read as one little-endian word has byte 0 in its low bits.
constexpr bool kWordPixels = std::endian::native == std::endian::little;

// The gradient lookup of gradientIndex, with the neighbours fetched row by row: the row above (the
// last row for row 0) and a running left value that starts at the pixel before the row in the
// flat plane (the end of row 0 for pixel 0).
template <size_t kBytes, ByteThree kByteThree, bool kMix>
void lightRows(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    if (nWidth < 1 || nHeight < 1) return;
    const size_t width = nWidth;
    const int64_t height = nHeight;
    const int32_t* plane = lookup.pLumaPlane;
    const int32_t* table = lookup.pLightTable;
    const uint8_t* shadedTable = lookup.pShaded;
    const uint8_t* mixedTable = lookup.pMixed;
    const int32_t lightX = lookup.nLightX, lightY = lookup.nLightY;
    const uint32_t alphaOut = lookup.keepAlpha ? 0 : 255;
    const bool fork = worthForking(width, nHeight);
#pragma omp parallel for schedule(static) if (fork)
    for (int64_t y = 0; y < height; ++y) {
        const int32_t* row = plane + size_t(y) * width;
        const int32_t* above = y > 0 ? row - width : plane + size_t(height - 1) * width;
        int32_t left = y > 0 ? row[-1] : row[width - 1];
        const size_t offset = size_t(y) * width * kBytes;
        const uint8_t* src = input + offset;
        uint8_t* dst = work + offset;
        uint8_t* out = kMix ? lookup.pOutput + offset : nullptr;
        for (size_t x = 0; x < width; ++x, src += kBytes, dst += kBytes) {
            const int32_t c = row[x];
            const size_t value = size_t(table[tableIndex(c, above[x], left, lightX, lightY)]) << 8;
            left = c;
            const uint8_t* shaded = shadedTable + value;
            if constexpr (kBytes == 4 && kWordPixels) {
                // One load and one store per pixel instead of four of each.
                uint32_t pixel;
                std::memcpy(&pixel, src, 4);
                const uint32_t s0 = pixel & 0xFF, s1 = (pixel >> 8) & 0xFF, s2 = (pixel >> 16) & 0xFF, s3 = pixel >> 24;
                uint32_t lit = uint32_t(shaded[s0]) | uint32_t(shaded[s1]) << 8 | uint32_t(shaded[s2]) << 16;
                if constexpr (kByteThree == ByteThree::kCopied) lit |= s3 << 24;
                if constexpr (kByteThree == ByteThree::kShaded) lit |= uint32_t(shaded[s3]) << 24;
                if constexpr (kByteThree == ByteThree::kOpaque) lit |= 0xFF000000u;
                std::memcpy(dst, &lit, 4);
                if constexpr (kMix) {
                    const uint8_t* mixed = mixedTable + value;
                    const uint32_t mix = uint32_t(mixed[s0]) | uint32_t(mixed[s1]) << 8 | uint32_t(mixed[s2]) << 16 |
                                         (s3 | alphaOut) << 24;
                    std::memcpy(out, &mix, 4);
                    out += 4;
                }
            } else {
                const uint8_t s0 = src[0], s1 = src[1], s2 = src[2];
                uint8_t s3 = 0;
                if constexpr (kBytes == 4) s3 = src[3];
                dst[0] = shaded[s0];
                dst[1] = shaded[s1];
                dst[2] = shaded[s2];
                if constexpr (kByteThree == ByteThree::kCopied) dst[3] = s3;
                if constexpr (kByteThree == ByteThree::kShaded) dst[3] = shaded[s3];
                if constexpr (kByteThree == ByteThree::kOpaque) dst[3] = 255;
                if constexpr (kMix) {
                    const uint8_t* mixed = mixedTable + value;
                    out[0] = mixed[s0];
                    out[1] = mixed[s1];
                    out[2] = mixed[s2];
                    if constexpr (kBytes == 4) out[3] = uint8_t(s3 | alphaOut);
                    out += kBytes;
                }
            }
        }
    }
}

template <size_t kBytes, ByteThree kByteThree>
void lightRowsMixedOrNot(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                         const LightLookup& lookup) {
    if (lookup.pMixed != nullptr) {
        lightRows<kBytes, kByteThree, true>(input, work, nWidth, nHeight, lookup);
    } else {
        lightRows<kBytes, kByteThree, false>(input, work, nWidth, nHeight, lookup);
    }
}

}  // namespace

void lightRowsKeepAlpha(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    lightRowsMixedOrNot<4, ByteThree::kCopied>(input, work, nWidth, nHeight, lookup);
}

void lightRowsAllBytes(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    lightRowsMixedOrNot<4, ByteThree::kShaded>(input, work, nWidth, nHeight, lookup);
}

void lightRowsOpaque(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    lightRowsMixedOrNot<4, ByteThree::kOpaque>(input, work, nWidth, nHeight, lookup);
}

void lightRows24(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    lightRowsMixedOrNot<3, ByteThree::kNone>(input, work, nWidth, nHeight, lookup);
}

void runRowLoop(RowLoop loop, const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                const LightLookup& lookup) {
    switch (loop) {
        case RowLoop::kKeepAlpha: lightRowsKeepAlpha(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kAllBytes: lightRowsAllBytes(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kOpaque: lightRowsOpaque(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kRgb24: lightRows24(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kNone: break;
    }
}

}  // namespace zor::gradient
