// The threaded clear of the work image.
#include <gtest/gtest.h>

#include <vector>

#include "effects/voronoi/frame_passes.h"

namespace zor::voronoi {
namespace {

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        // Linear congruential step with wraparound modulo 2^32; the top byte is kept because the
        // low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return v;
}

TEST(FramePasses, ClearZeroesEveryByte) {
    // Seeded noise leaves nearly every byte nonzero before the clear.
    auto bytes = noise(19 * 7 * 3, 5);
    clearImage(ImageView{bytes.data(), 19, 7, 3});
    for (uint8_t b : bytes) ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace zor::voronoi
