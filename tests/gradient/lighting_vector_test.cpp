// The vector form of the shading and of the mix's plus form against their byte-at-a-time
// definitions, over the whole ranges the effects use.
#include <gtest/gtest.h>

#include "effects/gradient/shade.h"
#include "effects/gradient/shade_sse2.h"
#include "host/mix.h"

namespace zor::gradient {
namespace {

#if defined(__SSE2__)
// Reads one 16-bit lane by storing the register to an aligned array. Lanes are read unsigned, so
// values above 32767 that went in through int16_t come back whole.
uint16_t lane(__m128i v, int i) {
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[i];
}

// Over the whole range it is written for, which holds every numerator of the mix (up to 255 x 255 + 127).
TEST(VectorShading, DivisionBy255ByShiftsIsExactUpTo65279) {
    constexpr uint32_t kLast = 65279;
    // Eight numerators go into one register on each pass. The int16_t casts keep the bit pattern
    // of values past 32767.
    for (uint32_t x0 = 0; x0 <= kLast; x0 += 8) {
        uint32_t x[8];
        for (uint32_t i = 0; i < 8; ++i) x[i] = x0 + i <= kLast ? x0 + i : kLast;
        const __m128i q = div255Lanes(_mm_setr_epi16(int16_t(x[0]), int16_t(x[1]), int16_t(x[2]), int16_t(x[3]),
                                                     int16_t(x[4]), int16_t(x[5]), int16_t(x[6]), int16_t(x[7])));
        // ASSERT stops at the first wrong quotient instead of reporting thousands of failures.
        for (int i = 0; i < 8; ++i) ASSERT_EQ(lane(q, i), x[i] / 255) << x[i];
    }
}

// Compares all eight lanes with shadeChannel for every base from -256 to 256, for lights on both
// sides of 256, 512 and 1024, and for fades at both ends and the middle, over every channel byte.
TEST(VectorShading, ShadeLanesMatchShadeChannel) {
    const int32_t lights[] = {0, 1, 3, 44, 127, 212, 255, 256, 257, 511, 512, 513, 1000, 1023, 1024};
    const int32_t fades[] = {0, 1, 2, 127, 128, 129, 254, 255};
    for (int32_t base = -256; base <= 256; ++base)
        for (int32_t light : lights)
            for (int32_t fade : fades) {
                // Base and fade are packed once per combination and reused for every block of
                // eight channel bytes.
                const ShadeVectors v = makeShadeVectors(base, fade, 255);
                // shadeLanes takes the light already multiplied by 16. The largest, 1024 x 16 =
                // 16384, still fits a signed 16-bit lane.
                const __m128i light16 = _mm_set1_epi16(int16_t(light * 16));
                for (int32_t c0 = 0; c0 < 256; c0 += 8) {
                    const __m128i c =
                        _mm_setr_epi16(int16_t(c0), int16_t(c0 + 1), int16_t(c0 + 2), int16_t(c0 + 3), int16_t(c0 + 4),
                                       int16_t(c0 + 5), int16_t(c0 + 6), int16_t(c0 + 7));
                    const __m128i s = shadeLanes(c, light16, v);
                    for (int i = 0; i < 8; ++i)
                        ASSERT_EQ(lane(s, i), shadeChannel(c0 + i, base, light, fade))
                            << "c " << c0 + i << " base " << base << " light " << light << " fade " << fade;
                }
            }
}

// Checks mixLanes against the byte-at-a-time mixPlus for every amount, every c broadcast to all
// lanes and every s, which covers all 2^24 combinations of inputs.
TEST(VectorShading, MixLanesMatchThePlusForm) {
    for (uint32_t amount = 0; amount < 256; ++amount) {
        const ShadeVectors v = makeShadeVectors(0, 0, amount);
        for (uint32_t c = 0; c < 256; ++c)
            for (uint32_t s0 = 0; s0 < 256; s0 += 8) {
                const __m128i s = _mm_setr_epi16(int16_t(s0), int16_t(s0 + 1), int16_t(s0 + 2), int16_t(s0 + 3),
                                                 int16_t(s0 + 4), int16_t(s0 + 5), int16_t(s0 + 6), int16_t(s0 + 7));
                const __m128i m = mixLanes(_mm_set1_epi16(int16_t(c)), s, v);
                for (int i = 0; i < 8; ++i)
                    ASSERT_EQ(lane(m, i), mixPlus(amount, c, s0 + uint32_t(i))) << amount << " " << c << " " << s0 + i;
            }
    }
}
#endif

}  // namespace
}  // namespace zor::gradient
