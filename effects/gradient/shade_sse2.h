// Shading and mixing of four 4-byte pixels at a time with SSE2, in 16-bit lanes, giving exactly the
// bytes of shadeChannel and of the FX Amount mix's plus form:
//   (k x c) >> 8 for k in -256..1024 is the high half of (16 k) x (16 c), both factors in 16 bits;
//   ((lit - c) x fade) >> 8 is the high half of 2 (lit - c) x 128 fade;
//   the mix is mixPlus16 lane by lane: its numerator stays below 65153, where the division by shifts holds.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "host/mix.h"

namespace zor::gradient {

struct ShadeVectors {
    __m128i base16, fade128, amount, inverseAmount;
};

inline ShadeVectors makeShadeVectors(int32_t base, int32_t fade, uint32_t amount) {
    return ShadeVectors{_mm_set1_epi16(int16_t(base * 16)), _mm_set1_epi16(int16_t(fade * 128)),
                        _mm_set1_epi16(int16_t(amount)), _mm_set1_epi16(int16_t(255 - amount))};
}

// Lanes 3 and 7 hold byte 3 of the two pixels in a register.
inline __m128i alphaLanes() { return _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1); }

// shadeChannel of every lane c (0..255) with the lane's light times 16.
inline __m128i shadeLanes(__m128i c, __m128i light16, const ShadeVectors& v) {
    const __m128i c16 = _mm_slli_epi16(c, 4);
    __m128i lit = _mm_add_epi16(_mm_mulhi_epi16(c16, v.base16), _mm_mulhi_epi16(c16, light16));
    lit = _mm_min_epi16(_mm_max_epi16(lit, _mm_setzero_si128()), _mm_set1_epi16(255));
    const __m128i difference = _mm_sub_epi16(lit, c);
    return _mm_add_epi16(c, _mm_mulhi_epi16(_mm_add_epi16(difference, difference), v.fade128));
}

// div255 of every lane x in 0..65279, by shifts: (x + 1 + (x >> 8)) >> 8, the sum within 16 bits.
inline __m128i div255Lanes(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The plus form of the mix of input lanes c with shaded lanes s.
inline __m128i mixLanes(__m128i c, __m128i s, const ShadeVectors& v) {
    const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c, v.inverseAmount), _mm_mullo_epi16(s, v.amount)),
                                    _mm_set1_epi16(kMixRounding));
    return div255Lanes(x);
}

// The lights of four pixels, times 16, spread over the lanes of their bytes: pixels 0 and 1 in
// the first register, 2 and 3 in the second.
inline void spreadLights(int16_t l0, int16_t l1, int16_t l2, int16_t l3, __m128i& first, __m128i& second) {
    const __m128i lights = _mm_setr_epi16(l0, l1, l2, l3, 0, 0, 0, 0);
    const __m128i pairs = _mm_unpacklo_epi16(lights, lights);
    first = _mm_unpacklo_epi32(pairs, pairs);
    second = _mm_unpackhi_epi32(pairs, pairs);
}

}  // namespace zor::gradient

#endif
