/*
 * Builds the sine ring once, in a function-local static, which C++ initialises only once even when
 * the first calls are concurrent.
 */
#include "effects/gradient/sine_ring.h"

#include <cmath>

namespace zor::gradient {

int32_t sineRingValue(int32_t t) { return int32_t(std::sin(double(t) * kPiOver256) * 256.0); }

const std::array<int32_t, 256>& sineRing() {
    static const std::array<int32_t, 256> ring = [] {
        std::array<int32_t, 256> values{};
        for (int32_t t = 0; t < 256; ++t) values[size_t(t)] = sineRingValue(t);
        return values;
    }();
    return ring;
}

}  // namespace zor::gradient
