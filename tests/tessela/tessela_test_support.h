// What the Voronoi plug-in tests share: the three plug-ins, segment lists, small test inputs and
// frame digests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plugins/ZorTessela1/plugin.h"
#include "plugins/ZorTessela2/plugin.h"
#include "plugins/ZorTessela3/plugin.h"
#include "tests/support/in_process_instance.h"
#include "tests/support/thread_limit.h"

namespace zor::test {

struct Segment {
    float x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

inline std::vector<Segment> segmentsOf(voronoi::VoronoiBuilder& builder) {
    std::vector<Segment> out;
    Segment s{};
    builder.startSegmentWalk();
    while (builder.nextSegment(s.x1, s.y1, s.x2, s.y2)) out.push_back(s);
    return out;
}

// A small input with smooth gradients, a bright disc, a dark bar and a fine texture, so that every
// luminance range holds pixels.
inline std::vector<uint8_t> sceneFrame(uint32_t w, uint32_t h, uint32_t bpp, uint32_t seed = 0) {
    std::vector<uint8_t> f(size_t(w) * h * bpp);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = f.data() + (size_t(y) * w + x) * bpp;
            const double fx = w > 1 ? double(x) / (w - 1) : 0.0, fy = h > 1 ? double(y) / (h - 1) : 0.0;
            const double dx = fx - 0.35, dy = fy - 0.45;
            const bool disc = dx * dx + dy * dy < 0.06;
            const bool bar = fx > 0.7 && fx < 0.8;
            const uint32_t texture = ((x * 7u + y * 13u + seed * 5u) * 2654435761u) >> 27;  // 0..31
            double r = 255.0 * fx, g = 255.0 * fy, b = 128.0 + 100.0 * std::sin(6.0 * fx + 4.0 * fy);
            if (disc) r = g = b = 230.0;
            if (bar) r = g = b = 20.0;
            p[0] = uint8_t(std::min(255.0, b + texture));
            p[1] = uint8_t(std::min(255.0, g + texture));
            p[2] = uint8_t(std::min(255.0, r + texture));
            if (bpp == 4) p[3] = uint8_t((x * 11u + y * 3u) & 0xFF);
        }
    }
    return f;
}

// 64-bit FNV-1a of a frame: golden tests pin whole frames by it.
inline uint64_t frameHash(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

inline bool allZero(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

// The frames of one run on a single thread and on every thread of the pool.
template <class Run>
void expectSameOnOneThreadAndMany(Run run) {
    const auto one = [&] {
        ThreadLimit limit(1);
        return run();
    }();
    const auto many = run();
    EXPECT_EQ(one, many);
}

}  // namespace zor::test
