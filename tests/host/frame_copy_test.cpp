// The threaded whole-frame clear and copy: every byte of the frame, and not one byte past it,
// whether the frame is one page, a page and a bit, or large enough to be shared between threads.
#include <gtest/gtest.h>

#include <vector>

#include "host/frame_copy.h"

namespace zor {
namespace {

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return v;
}

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

// A work image of 19 x 7 3-byte pixels, page boundaries, and a 1920 x 1080 frame of 4-byte pixels.
constexpr size_t kFrameBytes[] = {0, 1, 19 * 7 * 3, 4095, 4096, 4097, 3 * 4096 + 5, 1920 * 1080 * 4};

TEST(FrameCopy, ClearZeroesEveryByteOfTheFrameAndNothingPastIt) {
    for (size_t bytes : kFrameBytes) {
        std::vector<uint8_t> buffer = noise(bytes + kGuardBytes, uint32_t(bytes) + 5);
        for (size_t i = bytes; i < buffer.size(); ++i) buffer[i] = kGuard;
        clearFrame(buffer.data(), bytes);
        for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(buffer[i], 0) << bytes << " bytes, byte " << i;
        for (size_t i = bytes; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << bytes << " bytes, byte " << i;
    }
}

TEST(FrameCopy, CopyMovesEveryByteOfTheFrameAndNothingPastIt) {
    for (size_t bytes : kFrameBytes) {
        const std::vector<uint8_t> source = noise(bytes + kGuardBytes, uint32_t(bytes) + 9);
        std::vector<uint8_t> buffer(bytes + kGuardBytes, kGuard);
        copyFrame(buffer.data(), source.data(), bytes);
        for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(buffer[i], source[i]) << bytes << " bytes, byte " << i;
        for (size_t i = bytes; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << bytes << " bytes, byte " << i;
    }
}

}  // namespace
}  // namespace zor
