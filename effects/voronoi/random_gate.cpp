/*
 * Draws every random gate value from crtRand() in a fixed order: a byte table, a scan start,
 * throwaway site coordinates, and a noise accumulator that tells the caller when to draw a new
 * start.
 */
#include "effects/voronoi/random_gate.h"

#include "host/crt_rand.h"

namespace zor::voronoi {

void fillRandomTable(uint8_t* table, size_t count) {
    for (size_t i = 0; i < count; ++i) table[i] = static_cast<uint8_t>((crtRand() * 255) / kCrtRandMax);
}

int32_t drawRandomStart(int32_t range) {
    const int64_t r = crtRand();
    // The product is taken in 64 bits, so r * range cannot overflow for any int32 range; with
    // range 100, r = 16383 gives 1638300 / 32767 = 49.
    return static_cast<int32_t>(((r * range) / kCrtRandMax) % range);
}

void prefillSites(float* x, float* y, size_t count, uint32_t width, uint32_t height) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t rx = static_cast<uint32_t>(crtRand());
        x[i] = width > 0 ? static_cast<float>(rx % width) : 0.0f;
        const uint32_t ry = static_cast<uint32_t>(crtRand());
        y[i] = height > 0 ? static_cast<float>(ry % height) : 0.0f;
    }
}

bool advanceNoise(float& accumulator, float noise) {
    // With noise 0.2 each frame adds 0.401: 0.401, then 0.802, then 1.203 fires and the
    // accumulator restarts at 0.
    const float m = (noise * 2.0f + 0.001f) + accumulator;
    if (m >= 1.0f) {
        accumulator = 0.0f;
        return true;
    }
    accumulator = m;
    return false;
}

}  // namespace zor::voronoi
