// Shared by the emboss tests: a plain nine-weight emboss written straight from the effect's
// description (its own copy of the weight sets, rows and columns visited in a chosen order), and
// ZorRelief1 driven through its dispatcher in-process.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "host/mix.h"
#include "plugins/ZorRelief1/plugin.h"
#include "tests/support/in_process_instance.h"

namespace zor::test {

inline constexpr int32_t kReferenceWeights[4][9] = {
    {2, 0, 0, 0, -1, 0, 0, 0, -1},
    {0, 2, 0, 0, -1, 0, -1, 0, 0},
    {-1, 0, 0, 0, -1, 0, 0, 0, 2},
    {0, -1, 0, 0, -1, 0, 2, 0, 0},
};

struct VisitOrder {
    bool rowsUp = false;       // rows 1 .. h-2 instead of h-2 .. 1
    bool columnsLeft = false;  // columns w-2 .. 1 instead of 1 .. w-2
};

// The grey pass in place on input, then the nine-weight filter from input into work, both in the
// given order, one pixel at a time on the calling thread.
inline void referenceEmboss(std::vector<uint8_t>& input, std::vector<uint8_t>& work, uint32_t w, uint32_t h,
                            uint32_t b, uint32_t d, VisitOrder order) {
    if (w < 3 || h < 3) return;
    auto at = [&](uint32_t r, uint32_t c) { return (size_t(r) * w + c) * b; };
    auto forEachInner = [&](auto&& visit) {
        for (uint32_t i = 1; i + 1 < h; ++i) {
            const uint32_t r = order.rowsUp ? i : h - 1 - i;
            for (uint32_t j = 1; j + 1 < w; ++j) visit(r, order.columnsLeft ? w - 1 - j : j);
        }
    };
    forEachInner([&](uint32_t r, uint32_t c) {
        uint8_t* p = &input[at(r, c)];
        p[0] = uint8_t(((p[0] + p[1] + p[2]) * 341) >> 10);
    });
    forEachInner([&](uint32_t r, uint32_t c) {
        int32_t s = 0;
        for (uint32_t k = 0; k < 9; ++k) s += kReferenceWeights[d - 1][k] * input[at(r + k / 3 - 1, c + k % 3 - 1)];
        const int32_t v = s + 128 < 0 ? 0 : s + 128 > 255 ? 255 : s + 128;
        uint8_t* q = &work[at(r, c)];
        q[0] = q[1] = q[2] = uint8_t(v);
        if (b == 4) q[3] = input[at(r, c) + 3];
    });
}

// The frame that the three steps give one after the other: reference emboss, then the host's mix.
struct ReferenceFrame {
    std::vector<uint8_t> input, work, output;
};

inline ReferenceFrame referenceFrame(std::vector<uint8_t> input, std::vector<uint8_t> work, uint32_t w, uint32_t h,
                                     uint32_t b, uint32_t d, uint32_t amount) {
    ReferenceFrame f{std::move(input), std::move(work), {}};
    referenceEmboss(f.input, f.work, w, h, b, d, VisitOrder{});
    f.output.assign(f.input.size(), 0);
    mixFxAmount(f.output.data(), f.input.data(), f.work.data(), w, h, b, amount, true);
    return f;
}

inline std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& x : v) x = uint8_t(rng() >> 24);
    return v;
}

// ZorRelief1 in-process, released with the object.
using Relief = Instance<Relief1>;

}  // namespace zor::test
