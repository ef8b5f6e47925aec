// The shading step and the sine ring, with the worked values of the four lighting effects.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/gradient/shade.h"
#include "effects/gradient/sine_ring.h"

namespace zor::gradient {
namespace {

// One worked value: the channel byte c, the base and light factors, the fade, and the byte
// shadeChannel must return.
struct ShadeCase {
    const char* name;
    int32_t c, base, light, fade, out;
};

// Trace of the first lit case: base 61 on c 200 gives (61 x 200) >> 8 = 47, light 212 adds (212 x
// 200) >> 8 = 165, and the sum 212 is above c, so the result is 211.
TEST(ShadeChannel, WorkedValues) {
    const ShadeCase cases[] = {
        // thicker edges, default Base 61
        {"flat, c 200", 200, 61, 0, 255, 47},
        {"flat, c 100", 100, 61, 0, 255, 23},
        {"flat, c 255", 255, 61, 0, 255, 60},
        {"flat, c 0", 0, 61, 0, 255, 0},
        {"t 176: lit 212 above c gives lit - 1", 200, 61, 212, 255, 211},
        {"t 128: lit 247", 200, 61, 256, 255, 246},
        {"Base 1.0, c 200", 200, 255, 0, 255, 199},
        {"Base 1.0, c 255", 255, 255, 0, 255, 254},
        {"t 128 at BumpMul 1.0 and c 255: capped", 255, 61, 256, 255, 255},
        {"Base 0 and no light: black", 200, 0, 0, 255, 0},
        // plain edges: base 0, light t
        {"t 176, c 200", 200, 0, 176, 255, 137},
        {"fade 128, c 200, t 0", 200, 0, 0, 128, 100},
        // thickest edges: signed base, light up to 1024
        {"t 28 at default BumpMul: light 44", 200, 0, 44, 255, 34},
        {"Plus Minus 1.0: base 256 keeps c", 200, 256, 0, 255, 200},
        {"Plus Minus 0.0: base -256 holds lit at 0", 200, -256, 0, 255, 0},
        {"base -1, c 1: floor -1 cancels a light of 256", 1, -1, 256, 255, 0},
        {"base -1, c 1: light 511 still cancelled", 1, -1, 511, 255, 0},
        {"base -1, c 1: light 512 lights", 1, -1, 512, 255, 1},
        {"light 1024 caps", 255, 0, 1024, 255, 255},
        {"negative lit with half fade", 100, -256, 0, 128, 50},
        // bump light: base 127, light ((255 - t) x 32768) >> 16
        {"flat, default", 100, 127, 127, 255, 98},
        {"t 255, c 100", 100, 127, 0, 255, 49},
        {"t 128, c 200", 200, 127, 63, 255, 148},
        {"Base 1 and BumpMul 1 on white", 255, 255, 255, 255, 255},
    };
    for (const auto& k : cases) EXPECT_EQ(shadeChannel(k.c, k.base, k.light, k.fade), k.out) << k.name;
}

// Checks both ends of the fade over every channel byte: fade 0 returns c unchanged, and fade 255
// returns the clamped sum of the base and light products, one lower whenever that sum is above c.
TEST(ShadeChannel, FadeLimits) {
    for (int32_t c = 0; c < 256; ++c)
        for (int32_t base : {-256, -1, 0, 61, 256})
            for (int32_t light : {0, 3, 256, 1024}) {
                EXPECT_EQ(shadeChannel(c, base, light, 0), c);
                // The right shift floors negatives, so base -1 on c 1 gives -1. A light of 256 to
                // 511 adds only 1 and just cancels it, while light 512 adds 2 and lights the
                // pixel.
                int32_t lit = ((base * c) >> 8) + ((light * c) >> 8);
                // Clamping happens before the comparison with c, so a base of -256 on c 100 gives
                // 0 and not a negative byte.
                lit = lit < 0 ? 0 : lit > 255 ? 255 : lit;
                EXPECT_EQ(shadeChannel(c, base, light, 255), lit <= c ? lit : lit - 1);
            }
}

// With base 0 and light 255, (255 x c) >> 8 is c - 1 for every c from 1 to 255. That value is
// never above c, so there is no extra step down.
TEST(ShadeChannel, FullTableValueKeepsOneLessThanTheByte) {
    for (int32_t c = 1; c < 256; ++c) EXPECT_EQ(shadeChannel(c, 0, 255, 255), c - 1) << c;
}

// Spot checks on the table: 0 at t 0, the peak 256 at t 128, and equal values mirrored about it,
// such as 181 at t 64 and at t 192.
TEST(SineRing, TellingValues) {
    const int32_t values[][2] = {{0, 0},     {8, 25},    {64, 181},  {120, 254}, {128, 256},
                                 {136, 254}, {192, 181}, {248, 25},  {255, 3}};
    for (const auto& v : values) EXPECT_EQ(sineRing()[size_t(v[0])], v[1]) << "t " << v[0];
}

// The table stands in for one sine per pixel: it must give the same value for every possible t.
TEST(SineRing, TableEqualsThePerPixelSine) {
    for (int32_t t = 0; t < 256; ++t) {
        const double perPixel = std::sin(double(t) * 0.01227184630308513) * 256.0;
        // The per-pixel sine goes through int32_t, which truncates toward zero, so the table and
        // sineRingValue must hold the truncated products, not rounded ones.
        EXPECT_EQ(sineRing()[size_t(t)], int32_t(perPixel)) << "t " << t;
        EXPECT_EQ(sineRingValue(t), int32_t(perPixel)) << "t " << t;
    }
}

}  // namespace
}  // namespace zor::gradient
