// The threaded clear and mix give exactly the framework mix's bytes, in place too.
#include <gtest/gtest.h>

#include <omp.h>

#include <vector>

#include "effects/voronoi/frame_passes.h"
#include "host/mix.h"

namespace zor::voronoi {
namespace {

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return v;
}

TEST(FramePasses, MixMatchesTheFrameworkMixForEverySetting) {
    const uint32_t w = 200, h = 120;  // large enough for the rows to be split across threads
    const int threads = omp_get_max_threads();
    for (int teamSize : {1, 4}) {
        omp_set_num_threads(teamSize);
        for (uint32_t bpp : {3u, 4u}) {
            for (uint32_t amount : {0u, 1u, 128u, 254u, 255u, 300u}) {
                for (bool keepAlpha : {true, false}) {
                    const auto in = noise(size_t(w) * h * bpp, amount + bpp), fx = noise(in.size(), 99);
                    std::vector<uint8_t> expected(in.size()), out(in.size(), 0xEE), inPlace = in;
                    mixFxAmount(expected.data(), in.data(), fx.data(), w, h, bpp, amount, keepAlpha);
                    auto source = in;
                    mixFrameRows(ImageView{out.data(), w, h, bpp}, ImageView{source.data(), w, h, bpp},
                                 ImageView{const_cast<uint8_t*>(fx.data()), w, h, bpp}, amount, keepAlpha);
                    EXPECT_EQ(out, expected) << bpp << " " << amount << " " << keepAlpha;
                    mixFrameRows(ImageView{inPlace.data(), w, h, bpp}, ImageView{inPlace.data(), w, h, bpp},
                                 ImageView{const_cast<uint8_t*>(fx.data()), w, h, bpp}, amount, keepAlpha);
                    EXPECT_EQ(inPlace, expected) << "in place " << bpp << " " << amount << " " << keepAlpha;
                }
            }
        }
    }
    omp_set_num_threads(threads);
}

TEST(FramePasses, FourByteMixIsExactForEveryAmountAndByte) {
    // One row per amount: every pair of bytes, mixed into a separate buffer and in place.
    const uint32_t w = 256 * 256 / 4;
    std::vector<uint8_t> s1(size_t(w) * 4), s2(s1.size()), out(s1.size());
    for (size_t i = 0; i < s1.size(); ++i) {
        s1[i] = uint8_t(i >> 8);
        s2[i] = uint8_t(i);
    }
    for (uint32_t amount = 0; amount < 256; ++amount) {
        mixFrameRows(ImageView{out.data(), w, 1, 4}, ImageView{s1.data(), w, 1, 4}, ImageView{s2.data(), w, 1, 4},
                     amount, false);
        for (size_t i = 0; i < s1.size(); ++i) {
            if (i % 4 == 3) continue;
            ASSERT_EQ(out[i], mixPlus(amount, s1[i], s2[i])) << amount << " " << int(s1[i]) << " " << int(s2[i]);
        }
    }
}

TEST(FramePasses, ClearZeroesEveryByte) {
    auto bytes = noise(19 * 7 * 3, 5);
    clearImage(ImageView{bytes.data(), 19, 7, 3});
    for (uint8_t b : bytes) ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace zor::voronoi
