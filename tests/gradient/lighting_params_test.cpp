// How each lighting effect maps its parameters to one frame's factors, the choice of row loop, and
// NaN values read as 0.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "effects/gradient/bump_light.h"
#include "effects/gradient/rim_lights.h"
#include "plugins/ZorGlossy1/tables.h"
#include "plugins/ZorRimLights1/tables.h"
#include "plugins/ZorRimLights2/tables.h"
#include "plugins/ZorRimLights3/tables.h"

namespace zor::gradient {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> defaults(const PluginTables& tables) {
    std::vector<float> values;
    for (const auto& p : tables.params) values.push_back(p.flDefault);
    return values;
}

TEST(LightingParams, RimLights2Defaults) {
    const auto f = rimLights2Frame(defaults(kRimLights2Tables), 1);
    EXPECT_EQ(f.light.fade, 255);
    EXPECT_EQ(f.light.nLightX, 128);
    EXPECT_EQ(f.light.nLightY, 128);
    EXPECT_EQ(f.light.base, 61);
    EXPECT_EQ(f.alphaIndex, 0);
    EXPECT_FALSE(f.delaySwitch);
    EXPECT_EQ(f.amount, 255);
    // BumpMul 1.0: the light is the sine ring itself.
    EXPECT_EQ(f.light.aLightByValue[0], 0);
    // The light is trunc(sin(t × 0.0122718…) × 256) times bm 65536, shifted right by 16. At t 128
    // the angle is 1.5708 and the sine is 1, giving 256. At t 176 it is sin 2.1598 ≈ 0.8315 × 256
    // = 212.9, truncated to 212.
    EXPECT_EQ(f.light.aLightByValue[128], 256);
    EXPECT_EQ(f.light.aLightByValue[176], 212);
    // At t 255 the angle is 3.1293 and the sine is about 0.0123, so 3.14 truncates to 3.
    EXPECT_EQ(f.light.aLightByValue[255], 3);
}

TEST(LightingParams, RimLights3Defaults) {
    // Orientation 2 is the mirrored one. The thickest light moves its row only when mirrored, so
    // every orientation must give the same factors at the defaults.
    for (uint32_t orientation : {0u, 1u, 2u}) {
        const auto f = rimLights3Frame(defaults(kRimLights3Tables), orientation);
        EXPECT_EQ(f.light.fade, 255);
        EXPECT_EQ(f.light.base, 0);
        EXPECT_EQ(f.light.nLightX, 128);
        EXPECT_EQ(f.light.nLightY, 128) << orientation;
        EXPECT_EQ(f.alphaIndex, 0);
        EXPECT_EQ(f.amount, 255);
        EXPECT_EQ(f.light.aLightByValue[28], 44);  // bm = trunc(0.8 x 131072) = 104857
        // The entry is (t × bm) >> 16 with no clamp, so index 512 must exist and scale linearly.
        // Index 28 gives 2935996 >> 16 = 44.
        EXPECT_EQ(f.light.aLightByValue[512], (512 * 104857) >> 16);
    }
}

TEST(LightingParams, RimLights1LightIsTheTableValue) {
    const auto f = rimLights1Frame(defaults(kRimLights1Tables), 1);
    EXPECT_EQ(f.light.base, 0);
    EXPECT_EQ(f.light.fade, 255);
    // Plain edges have no gain: every table value from 0 to 255 is its own light.
    for (size_t t = 0; t < 256; ++t) EXPECT_EQ(f.light.aLightByValue[t], int32_t(t));
}

// The bump light is inverted: ((255 − t) × bm) >> 16 is 127 at t 0, falls to 127 × bm >> 16 = 63
// at t 128, and is 0 at t 255.
TEST(LightingParams, BumpLightDefaultsAndInvertedLight) {
    const auto f = bumpLightFactors(defaults(kGlossy1Tables), 1);
    EXPECT_EQ(f.fade, 255);
    EXPECT_EQ(f.base, 127);
    EXPECT_EQ(f.nLightX, 128);
    EXPECT_EQ(f.nLightY, 128);
    EXPECT_EQ(f.aLightByValue[0], 127);
    EXPECT_EQ(f.aLightByValue[128], 63);
    EXPECT_EQ(f.aLightByValue[255], 0);
}

struct PositionCase {
    const char* name;
    float lightX, lightY;
    uint32_t orientation;
    int32_t nLightX, nLightY;
};

TEST(LightingParams, LightPositionAndItsMirror) {
    // The column is trunc((X − 0.5) × 32 + 128), and X never flips. The row uses the same formula,
    // or trunc((0.5 − Y) × 32 + 128) at orientation 2. The case just below a step gives an offset
    // of about 0.99997, which truncates to 0. NaN reads as 0, giving 112, or 144 on a mirrored
    // row.
    const PositionCase cases[] = {
        {"middle", 0.5f, 0.5f, 1, 128, 128},
        {"Light Y 1.0", 0.5f, 1.0f, 1, 128, 144},
        {"Light Y 1.0 mirrored", 0.5f, 1.0f, 2, 128, 112},
        {"Light X 0.0, never mirrored", 0.0f, 0.5f, 2, 112, 128},
        {"Light X 1.0", 1.0f, 0.0f, 0, 144, 112},
        {"Light Y 0.0 mirrored", 1.0f, 0.0f, 2, 144, 144},
        {"a quarter", 0.25f, 0.75f, 1, 120, 136},
        {"just below a step", 0.53125f - 1e-6f, 0.46875f + 1e-6f, 2, 128, 128},
        {"NaN reads as 0", kNaN, kNaN, 1, 112, 112},
        {"NaN reads as 0, mirrored", kNaN, kNaN, 2, 112, 144},
    };
    for (const auto& k : cases) {
        std::vector<float> rim2 = defaults(kRimLights2Tables), rim1 = defaults(kRimLights1Tables),
                           glossy = defaults(kGlossy1Tables);
        // Chained assignment puts the same position into all three parameter sets, so one pair of
        // expectations covers each effect.
        rim2[kRim2LightX] = rim1[kRim1LightX] = glossy[kBumpLightX] = k.lightX;
        rim2[kRim2LightY] = rim1[kRim1LightY] = glossy[kBumpLightY] = k.lightY;
        const LightFactors all[] = {rimLights2Frame(rim2, k.orientation).light,
                                    rimLights1Frame(rim1, k.orientation).light,
                                    bumpLightFactors(glossy, k.orientation)};
        for (const auto& f : all) {
            EXPECT_EQ(f.nLightX, k.nLightX) << k.name;
            EXPECT_EQ(f.nLightY, k.nLightY) << k.name;
        }
    }
}

struct RimLights3Case {
    const char* name;
    float offsetX, offsetY, plusMinus, bumpMul;
    uint32_t orientation;
    int32_t nLightY, base, bm;
};

TEST(LightingParams, RimLights3OffsetsBaseAndGain) {
    // The base is trunc((PlusMinus − 0.5) × 512), truncated toward zero: 0.499 gives −0.512 and so
    // 0, 0.25 gives −128, 1.0 gives 256 and 0.0 gives −256. The gain bm is trunc(BumpMul ×
    // 131072). OffsetY sets the row only when mirrored, and the column stays 128 whatever OffsetX
    // is.
    const RimLights3Case cases[] = {
        {"OffsetY moves nothing unmirrored", 0.9f, 1.0f, 0.5f, 1.0f, 1, 128, 0, 131072},
        {"OffsetY 1.0 mirrored", 0.0f, 1.0f, 1.0f, 0.0f, 2, 112, 256, 0},
        {"OffsetY 0.0 mirrored", 1.0f, 0.0f, 0.0f, 0.5f, 2, 144, -256, 65536},
        {"Plus Minus below the middle truncates toward zero", 0.13f, 0.47f, 0.499f, 0.8f, 0, 128, 0, 104857},
        {"Plus Minus 0.25", 0.13f, 0.47f, 0.25f, 0.8f, 0, 128, -128, 104857},
        {"NaN reads as 0", kNaN, kNaN, kNaN, kNaN, 2, 144, -256, 0},
    };
    for (const auto& k : cases) {
        auto params = defaults(kRimLights3Tables);
        params[kRim3OffsetX] = k.offsetX;
        params[kRim3OffsetY] = k.offsetY;
        params[kRim3PlusMinus] = k.plusMinus;
        params[kRim3BumpMul] = k.bumpMul;
        const auto f = rimLights3Frame(params, k.orientation);
        EXPECT_EQ(f.light.nLightX, 128) << k.name;
        EXPECT_EQ(f.light.nLightY, k.nLightY) << k.name;
        EXPECT_EQ(f.light.base, k.base) << k.name;
        // Index 1 catches a wrong small gain: 131072 gives 2, while 104857 and 65536 give 1.
        EXPECT_EQ(f.light.aLightByValue[512], (512 * k.bm) >> 16) << k.name;
        EXPECT_EQ(f.light.aLightByValue[1], (1 * k.bm) >> 16) << k.name;
    }
}

struct SwitchCase {
    float alphaMode, delaySwitch;
    int32_t alphaIndex;
    bool delay;
};

TEST(LightingParams, AlphaModeAndDelaySwitch) {
    // The alpha index is trunc(clamped mode × 2), so 0.99 gives 1.98, which is 1, and only 1.0
    // reaches 2. The delay holds only strictly above 0.5, so 0.5 is off and 0.51 is on. NaN gives
    // index 0 with the delay off.
    const SwitchCase cases[] = {
        {0.0f, 0.0f, 0, false}, {0.5f, 0.5f, 1, false},  {0.99f, 1.0f, 1, true},
        {1.0f, 0.5f, 2, false}, {1.0f, 0.51f, 2, true},  {kNaN, kNaN, 0, false},
    };
    for (const auto& k : cases) {
        auto rim2 = defaults(kRimLights2Tables), rim3 = defaults(kRimLights3Tables), rim1 = defaults(kRimLights1Tables);
        rim2[kRim2AlphaMode] = rim3[kRim3AlphaMode] = rim1[kRim1AlphaMode] = k.alphaMode;
        rim2[kRim2DelaySwitch] = rim3[kRim3DelaySwitch] = rim1[kRim1DelaySwitch] = k.delaySwitch;
        for (const auto& f : {rimLights2Frame(rim2, 1), rimLights3Frame(rim3, 1), rimLights1Frame(rim1, 1)}) {
            EXPECT_EQ(f.alphaIndex, k.alphaIndex) << k.alphaMode;
            EXPECT_EQ(f.delaySwitch, k.delay) << k.delaySwitch;
        }
    }
}

TEST(LightingParams, NaNFactorsReadAsZero) {
    // Each vector has the effect's full parameter count, all NaN, so every factor derived from a
    // parameter must come out as from 0.
    const std::vector<float> nanRim2(kRim2ParamCount, kNaN), nanRim1(kRim1ParamCount, kNaN),
        nanGlossy(kBumpParamCount, kNaN);
    const auto rim2 = rimLights2Frame(nanRim2, 1);
    EXPECT_EQ(rim2.light.fade, 0);
    EXPECT_EQ(rim2.light.base, 0);
    EXPECT_EQ(rim2.light.aLightByValue[128], 0);
    EXPECT_EQ(rim2.amount, 0);
    const auto rim1 = rimLights1Frame(nanRim1, 1);
    EXPECT_EQ(rim1.light.fade, 0);
    EXPECT_EQ(rim1.amount, 0);
    const auto glossy = bumpLightFactors(nanGlossy, 1);
    EXPECT_EQ(glossy.fade, 0);
    EXPECT_EQ(glossy.base, 0);
    EXPECT_EQ(glossy.aLightByValue[0], 0);
}

struct LoopCase {
    uint32_t bytesPerPixel;
    int32_t alphaIndex;
    bool delay;
    RowLoop loop;
};

TEST(LightingParams, RowLoopChoice) {
    // For four-byte pixels, alpha index 0 keeps byte 3 whatever the delay, and 1 runs all four
    // bytes. Index 2 writes opaque bytes, unless the delay holds, in which case no loop runs.
    // Three-byte pixels always take the 24-bit loop, and other sizes get no loop.
    const LoopCase cases[] = {
        {4, 0, false, RowLoop::kKeepAlpha}, {4, 0, true, RowLoop::kKeepAlpha}, {4, 1, true, RowLoop::kAllBytes},
        {4, 2, false, RowLoop::kOpaque},    {4, 2, true, RowLoop::kNone},      {3, 0, false, RowLoop::kRgb24},
        {3, 2, true, RowLoop::kRgb24},      {2, 0, false, RowLoop::kNone},     {1, 2, true, RowLoop::kNone},
    };
    for (const auto& k : cases)
        EXPECT_EQ(chooseRowLoop(k.bytesPerPixel, k.alphaIndex, k.delay), k.loop)
            << k.bytesPerPixel << " bytes, a " << k.alphaIndex << ", delay " << k.delay;
}

}  // namespace
}  // namespace zor::gradient
