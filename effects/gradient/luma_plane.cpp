#include "effects/gradient/luma_plane.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/parallel.h"
#include "effects/luma.h"

namespace zor::gradient {

namespace {

inline int32_t halfSum(const uint8_t* pixel) { return (int32_t(pixel[0]) + pixel[1] + pixel[2]) >> 1; }

#if defined(__SSE2__)
// The 16-bit factor f of a luminance weight w whose high half (c x f) >> 16 is exactly
// (c x w) >> kLumaShift: f = w x 2^(16 - kLumaShift).
constexpr int16_t highHalfFactor(uint32_t weight) { return int16_t(weight << (16 - kLumaShift)); }

static_assert(kLumaShift <= 16 && (kLumaWeights[0] << (16 - kLumaShift)) <= 0xFFFF &&
                  (kLumaWeights[1] << (16 - kLumaShift)) <= 0xFFFF && (kLumaWeights[2] << (16 - kLumaShift)) <= 0xFFFF,
              "every luminance factor fits an unsigned 16-bit lane");

// Four 4-byte pixels per step. Each byte is widened to 16 bits and multiplied by its weight's
// high-half factor, each product shifted on its own as computeLuma does. The half-sum multiplies by 1
// and keeps the low half. Then the three terms of each pixel are added (byte 3 has factor 0).
template <bool kHalfSum>
size_t fillRowOfWords(const uint8_t* src, int32_t* out, size_t width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    constexpr int16_t f0 = highHalfFactor(kLumaWeights[0]), f1 = highHalfFactor(kLumaWeights[1]),
                      f2 = highHalfFactor(kLumaWeights[2]);
    const __m128i weights =
        kHalfSum ? _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0) : _mm_setr_epi16(f0, f1, f2, 0, f0, f1, f2, 0);
    size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        __m128i low = _mm_unpacklo_epi8(pixels, zero);   // pixels 0 and 1, one byte per 16-bit lane
        __m128i high = _mm_unpackhi_epi8(pixels, zero);  // pixels 2 and 3
        if constexpr (kHalfSum) {
            low = _mm_mullo_epi16(low, weights);
            high = _mm_mullo_epi16(high, weights);
        } else {
            low = _mm_mulhi_epu16(low, weights);
            high = _mm_mulhi_epu16(high, weights);
        }
        // Pairs of lanes added: (t0 + t1, t2 + 0) for each pixel, as 32-bit lanes.
        const __m128 pairsLow = _mm_castsi128_ps(_mm_madd_epi16(low, ones));
        const __m128 pairsHigh = _mm_castsi128_ps(_mm_madd_epi16(high, ones));
        const __m128i first = _mm_castps_si128(_mm_shuffle_ps(pairsLow, pairsHigh, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i second = _mm_castps_si128(_mm_shuffle_ps(pairsLow, pairsHigh, _MM_SHUFFLE(3, 1, 3, 1)));
        __m128i sum = _mm_add_epi32(first, second);
        if constexpr (kHalfSum) sum = _mm_srli_epi32(sum, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), sum);
    }
    return x;
}
#endif

// Every value depends on its own pixel only, so rows may be filled by any thread in any order.
template <bool kHalfSum>
void fillPlane(int32_t* plane, const ImageView& input) {
    const size_t width = input.nWidth;
    const size_t b = input.nBytesPerPixel;
    parallelFor(input.nHeight, width * 4, [plane, &input, width, b](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const uint8_t* src = input.row(uint32_t(y));
            int32_t* out = plane + y * width;
            size_t x = 0;
#if defined(__SSE2__)
            if (b == 4) x = fillRowOfWords<kHalfSum>(src, out, width);
#endif
            for (const uint8_t* pixel = src + x * b; x < width; ++x, pixel += b)
                out[x] = kHalfSum ? halfSum(pixel) : int32_t(computeLuma(pixel));
        }
    });
}

}  // namespace

void fillLumaPlane(int32_t* plane, const ImageView& input) { fillPlane<false>(plane, input); }

void fillHalfSumPlane(int32_t* plane, const ImageView& input) { fillPlane<true>(plane, input); }

}  // namespace zor::gradient
