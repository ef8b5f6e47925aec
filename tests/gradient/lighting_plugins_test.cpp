// The four lighting plug-ins end to end through code 3: the worked examples and edge cases on the
// smallest frames that show them.
#include <gtest/gtest.h>

#include <vector>

#include "host/mix.h"
#include "plugins/ZorGlossy1/plugin.h"
#include "plugins/ZorRimLights1/plugin.h"
#include "plugins/ZorRimLights2/plugin.h"
#include "plugins/ZorRimLights3/plugin.h"
#include "tests/gradient/lighting_test_support.h"

namespace zor::test {
namespace {

using namespace gradient;

// One effect with one set of overrides: run is the plug-in's runner, settings change only the
// listed parameters, and orientation 2 mirrors the light row.
struct UniformCase {
    const char* name;
    FrameRunner run;
    std::vector<Setting> settings;
    uint32_t orientation;
    std::vector<uint8_t> expected;  // the colour bytes of every output pixel for input (200, 100, 255)
};

// A uniform frame reads the same table entry at every pixel, the light position itself.
TEST(LightingPlugins, UniformFrames) {
    // Each byte c shades to lit = (base·c >> 8) + (light·c >> 8), clamped to 0..255, and then to c
    // + ((lit − c)·fade >> 8). Take base 61, light 212 and fade 255: c 200 gives 47 + 165 = 212,
    // then 200 + (12·255 >> 8) = 211. Plus Minus 1.0 makes the base 256, which keeps c. Plus Minus
    // 0.0 makes it −256, which clamps to 0. Bump Fade 0.5 gives fade 127, which takes 255 to 255 −
    // 127 = 128.
    const UniformCase cases[] = {
        {"thicker: defaults give (61 c) >> 8", runFrame<RimLights2>, {}, 1, {47, 23, 60}},
        {"thicker: Bump Fade 0 keeps the input", runFrame<RimLights2>, {{kRim2BumpFade, 0.0f}}, 1, {200, 100, 255}},
        {"thicker: Base 1.0", runFrame<RimLights2>, {{kRim2Base, 1.0f}}, 1, {199, 99, 254}},
        {"thicker: Base 0 and BumpMul 0 give black", runFrame<RimLights2>,
         {{kRim2Base, 0.0f}, {kRim2BumpMul, 0.0f}}, 1, {0, 0, 0}},
        {"thicker: Light X 0 reads t 176, light 212", runFrame<RimLights2>, {{kRim2LightX, 0.0f}}, 1, {211, 104, 255}},
        {"thicker: Light Y 1.0 mirrored reads row 112", runFrame<RimLights2>,
         {{kRim2LightY, 1.0f}}, 2, {211, 104, 255}},
        {"plain: defaults give black", runFrame<RimLights1>, {}, 1, {0, 0, 0}},
        {"plain: Bump Fade 0 keeps the input", runFrame<RimLights1>, {{kRim1BumpFade, 0.0f}}, 1, {200, 100, 255}},
        {"plain: Light X 0 reads t 176", runFrame<RimLights1>, {{kRim1LightX, 0.0f}}, 1, {137, 68, 175}},
        {"plain: Bump Fade 0.5 halves", runFrame<RimLights1>, {{kRim1BumpFade, 0.5f}}, 1, {100, 50, 128}},
        {"thickest: defaults give black", runFrame<RimLights3>, {}, 1, {0, 0, 0}},
        {"thickest: defaults mirrored give black", runFrame<RimLights3>, {}, 2, {0, 0, 0}},
        {"thickest: Plus Minus 1.0 keeps the input", runFrame<RimLights3>,
         {{kRim3PlusMinus, 1.0f}}, 1, {200, 100, 255}},
        {"thickest: Plus Minus 0.0 holds at 0", runFrame<RimLights3>, {{kRim3PlusMinus, 0.0f}}, 1, {0, 0, 0}},
        {"thickest: Bump Fade 0 keeps the input", runFrame<RimLights3>,
         {{kRim3BumpFade, 0.0f}, {kRim3PlusMinus, 0.0f}}, 1, {200, 100, 255}},
        {"thickest: OffsetY 1.0 unmirrored moves nothing", runFrame<RimLights3>, {{kRim3OffsetY, 1.0f}}, 1, {0, 0, 0}},
        {"thickest: OffsetY 1.0 mirrored reads row 112, t 45", runFrame<RimLights3>,
         {{kRim3OffsetY, 1.0f}}, 2, {55, 27, 70}},
        {"thickest: OffsetY 0.0 mirrored reads row 144, t 45", runFrame<RimLights3>,
         {{kRim3OffsetY, 0.0f}}, 2, {55, 27, 70}},
        {"thickest: BumpMul 1.0 doubles t", runFrame<RimLights3>,
         {{kRim3OffsetY, 1.0f}, {kRim3BumpMul, 1.0f}}, 2, {70, 35, 89}},
        {"thickest: BumpMul 0 leaves the base term", runFrame<RimLights3>,
         {{kRim3OffsetY, 1.0f}, {kRim3BumpMul, 0.0f}, {kRim3PlusMinus, 0.75f}}, 2, {100, 50, 127}},
        {"bump: defaults", runFrame<Glossy1>, {}, 1, {198, 98, 252}},
        {"bump: Blend 0 keeps the input", runFrame<Glossy1>, {{kBumpBlend, 0.0f}}, 1, {200, 100, 255}},
        {"bump: Light X 0 reads t 176", runFrame<Glossy1>, {{kBumpLightX, 0.0f}}, 1, {129, 64, 164}},
    };
    for (const auto& k : cases)
        for (uint32_t b : {3u, 4u}) {
            // A 3 × 2 frame of identical pixels. With four bytes, byte 3 is 77, so its passage to
            // the output is checked too.
            const auto input = uniformFrame(3, 2, b, {200, 100, 255}, 77);
            const FrameRun run = k.run(input, 3, 2, b, k.settings, k.orientation);
            for (size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(colourOf(run.output, i, b), k.expected) << k.name << ", " << b << " bytes, pixel " << i;
                // No case here sets Alpha Mode, and byte 3 of every output pixel must stay the
                // input's 77.
                if (b == 4) {
                    EXPECT_EQ(run.output[i * 4 + 3], 77) << k.name << ": alpha kept";
                }
            }
        }
}

TEST(LightingPlugins, BumpLightUniformGreyAndWhite) {
    for (uint32_t b : {3u, 4u}) {
        // Grey 100 under the bump defaults shades to (127·100 >> 8) × 2 = 49 + 49 = 98. White with
        // Base and BumpMul 1.0 overshoots and clamps at 255.
        EXPECT_EQ(colourOf(runFrame<Glossy1>(uniformFrame(2, 2, b, {100, 100, 100}), 2, 2, b, {}, 1).output, 3, b),
                  (std::vector<uint8_t>{98, 98, 98}));
        EXPECT_EQ(colourOf(runFrame<Glossy1>(uniformFrame(2, 2, b, {255, 255, 255}), 2, 2, b,
                                             {{kBumpBase, 1.0f}, {kBumpMul, 1.0f}}, 1).output, 0, b),
                  (std::vector<uint8_t>{255, 255, 255}));
    }
}

// A 2 x 1 frame whose pixel 1 has the luminance `step` above pixel 0 and equal to itself above
// (row 0 takes the last row, which is row 0): pixel 1 reads row nLightY, column nLightX + step.
std::vector<uint8_t> stepFrame(uint32_t b, const std::vector<uint8_t>& lower, const std::vector<uint8_t>& upper) {
    // Each single-pixel frame is appended row-major, so lower and upper become columns 0 and 1 of
    // one row, with alphas 10 and 20.
    auto frame = uniformFrame(1, 1, b, lower, 10);
    const auto second = uniformFrame(1, 1, b, upper, 20);
    frame.insert(frame.end(), second.begin(), second.end());
    return frame;
}

struct StepCase {
    const char* name;
    FrameRunner run;
    std::vector<Setting> settings;
    std::vector<uint8_t> lower, upper;  // pixel 0 and pixel 1
    uint8_t expected;                   // every colour byte of output pixel 1
};

TEST(LightingPlugins, LuminanceStepsToTheLeft) {
    // Edge luminance sums (r·4899 >> 14) + (g·9617 >> 14) + (b·1869 >> 14), as in the reference
    // model. Grey 200 gives 59 + 117 + 22 = 198, and white gives 76 + 149 + 29 = 254.
    const std::vector<uint8_t> grey200{200, 200, 200}, white{255, 255, 255};  // luminance 198 and 254
    // Bump luminance is (r + g + b) >> 1: {74, 73, 73} gives 110 and grey 100 gives 150, a step of
    // 40. At t 255 the light is 0 and only base 127 remains: 127·100 >> 8 = 49. For the thickest,
    // light 44 gives 44·200 >> 8 = 34. Plus Minus 1.0 adds 200, and fade 255 turns 234 into 200 +
    // (34·255 >> 8) = 233.
    const StepCase cases[] = {
        {"thicker: step 16, t 176, light 212", runFrame<RimLights2>, {}, pixelWithLuma(182), grey200, 211},
        {"thicker: step 12, t 128, light 256", runFrame<RimLights2>, {}, pixelWithLuma(186), grey200, 246},
        {"thicker: t 128 on white is capped", runFrame<RimLights2>, {}, pixelWithLuma(242), white, 255},
        {"thicker: BumpMul 0 leaves the base", runFrame<RimLights2>,
         {{kRim2BumpMul, 0.0f}}, pixelWithLuma(186), grey200, 47},
        {"plain: step 16, t 176", runFrame<RimLights1>, {}, pixelWithLuma(182), grey200, 137},
        {"plain: step 40, t 255", runFrame<RimLights1>, {}, pixelWithLuma(158), grey200, 199},
        {"thickest: step 10, t 28, light 44", runFrame<RimLights3>, {}, pixelWithLuma(188), grey200, 34},
        {"thickest: step 10 at Plus Minus 1.0", runFrame<RimLights3>,
         {{kRim3PlusMinus, 1.0f}}, pixelWithLuma(188), grey200, 233},
        {"bump: step 40 of the half-sum, t 255", runFrame<Glossy1>, {}, {74, 73, 73}, {100, 100, 100}, 49},
        {"bump: step 12 of the half-sum, t 128", runFrame<Glossy1>, {}, {192, 192, 192}, grey200, 148},
    };
    for (const auto& k : cases)
        for (uint32_t b : {3u, 4u}) {
            // Pixel 0 takes its left neighbour from the end of its own row, which is pixel 1, so
            // only pixel 1 carries the chosen step.
            const FrameRun run = k.run(stepFrame(b, k.lower, k.upper), 2, 1, b, k.settings, 1);
            EXPECT_EQ(colourOf(run.output, 1, b), std::vector<uint8_t>(3, k.expected))
                << k.name << ", " << b << " bytes";
        }
}

// With Alpha Mode 0.5 byte 3 is shaded with the pixel's light but plays no part in its luminance, so
// one column of pixels at t = 255 shows the shading of every byte value.
TEST(LightingPlugins, PlainEdgeAtFullTableValueKeepsOneLess) {
    const auto low = pixelWithLuma(158), high = pixelWithLuma(198);
    std::vector<uint8_t> frame;
    // In each row, pixel 0 has luminance 158 and alpha 0, and pixel 1 has 198 and alpha c. The
    // step of 40 reads t 255, and the row above has the same luminance column by column, so the
    // row offset stays 0.
    for (uint32_t c = 1; c < 256; ++c) {
        frame.insert(frame.end(), {low[0], low[1], low[2], 0});
        frame.insert(frame.end(), {high[0], high[1], high[2], uint8_t(c)});
    }
    // Light 255 shades c to lit = (255·c) >> 8 = c − 1 for every c from 1 to 255. Fade 255 then
    // gives c + (−255 >> 8) = c − 1.
    const FrameRun run = runFrame<RimLights1>(frame, 2, 255, 4, {{kRim1AlphaMode, 0.5f}}, 1);
    // Pixel (c − 1)·2 + 1 is column 1 of row c − 1, and byte 3 of the work image holds its shaded
    // alpha.
    for (uint32_t c = 1; c < 256; ++c) EXPECT_EQ(run.work[(size_t(c - 1) * 2 + 1) * 4 + 3], c - 1) << c;
}

struct AlphaCase {
    const char* name;
    FrameRunner run;
    std::vector<Setting> settings;
    int workAlpha;    // byte 3 of the work image: -1 copied from the input, -2 shaded, else the value
    int outputAlpha;  // byte 3 of the output: -1 the input's, else the value
};

TEST(LightingPlugins, ByteThreeOfEachRowLoop) {
    // Byte 3 = 200 under the uniform defaults: shaded it becomes (61 x 200) >> 8 = 47, or 0 without a base.
    const AlphaCase cases[] = {
        {"thicker, Alpha Mode 0: copied", runFrame<RimLights2>, {}, -1, -1},
        {"thicker, Alpha Mode 0.5: shaded", runFrame<RimLights2>, {{kRim2AlphaMode, 0.5f}}, 47, -1},
        {"thicker, Alpha Mode 0.99 ignores the Delay Switch", runFrame<RimLights2>,
         {{kRim2AlphaMode, 0.99f}, {kRim2DelaySwitch, 1.0f}}, 47, -1},
        {"thicker, Alpha Mode 1.0: opaque", runFrame<RimLights2>, {{kRim2AlphaMode, 1.0f}}, 255, 255},
        {"thicker, Delay Switch 0.5 still runs", runFrame<RimLights2>,
         {{kRim2AlphaMode, 1.0f}, {kRim2DelaySwitch, 0.5f}}, 255, 255},
        {"thicker, frozen from the first frame", runFrame<RimLights2>,
         {{kRim2AlphaMode, 1.0f}, {kRim2DelaySwitch, 1.0f}}, 0, 255},
        {"plain, Alpha Mode 0.5: shaded", runFrame<RimLights1>, {{kRim1AlphaMode, 0.5f}}, 0, -1},
        {"plain, Alpha Mode 1.0: opaque", runFrame<RimLights1>, {{kRim1AlphaMode, 1.0f}}, 255, 255},
        {"plain, frozen", runFrame<RimLights1>, {{kRim1AlphaMode, 1.0f}, {kRim1DelaySwitch, 0.6f}}, 0, 255},
        {"thickest, Alpha Mode 0: copied", runFrame<RimLights3>, {}, -1, -1},
        {"thickest, Alpha Mode 0.5 at Plus Minus 1: shaded", runFrame<RimLights3>,
         {{kRim3AlphaMode, 0.5f}, {kRim3PlusMinus, 1.0f}}, 200, -1},
        {"thickest, Delay Switch 0.5 still runs", runFrame<RimLights3>,
         {{kRim3AlphaMode, 1.0f}, {kRim3DelaySwitch, 0.5f}}, 255, 255},
        {"thickest, frozen", runFrame<RimLights3>, {{kRim3AlphaMode, 1.0f}, {kRim3DelaySwitch, 0.75f}}, 0, 255},
        {"bump keeps the input's alpha", runFrame<Glossy1>, {{kBumpBase, 1.0f}, {kBumpMul, 1.0f}}, 0, -1},
    };
    // Plain edges at the defaults have base 0 and light 0, so their shaded alpha is 0. Alpha index
    // 2 writes 255 into both images. A frozen frame leaves the creation zeros in the work image,
    // yet the output is opaque. The bump effect writes its output directly, so its work image
    // stays 0 and its output keeps alpha 200.
    for (const auto& k : cases) {
        const auto input = uniformFrame(3, 2, 4, {200, 100, 255}, 200);
        const FrameRun run = k.run(input, 3, 2, 4, k.settings, 1);
        for (size_t i = 0; i < 6; ++i) {
            // −1 in a case selects 200, the input's alpha.
            EXPECT_EQ(run.work[i * 4 + 3], k.workAlpha == -1 ? 200 : k.workAlpha) << k.name;
            EXPECT_EQ(run.output[i * 4 + 3], k.outputAlpha == -1 ? 200 : k.outputAlpha) << k.name;
        }
    }
}

// Frozen from the first frame, the work image is the zeros of creation: the output is the input
// mixed with black, opaque.
TEST(LightingPlugins, FrozenFirstFrameMixesTheInputWithBlack) {
    // 48 bytes of noise make a 4 × 3 frame of four-byte pixels.
    const auto input = noiseFrame(4 * 3 * 4, 5);
    const FrameRun run = runFrame<RimLights2>(
        input, 4, 3, 4, {{kRim2AlphaMode, 1.0f}, {kRim2DelaySwitch, 1.0f}, {kRim2FxAmount, 0.5f}}, 1);
    // FxAmount 0.5 gives the amount trunc(127.5) = 127, applied to colour bytes against the zero
    // work image. Alpha index 2 makes byte 3 opaque.
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(run.output[i], i % 4 == 3 ? 255 : mixPlus(127, input[i], 0)) << i;
    EXPECT_EQ(run.work, std::vector<uint8_t>(input.size(), 0));
}

// The freeze holds the last effect image while new inputs are mixed over it, and lets go as soon as
// the Delay Switch drops to 0.5.
TEST(LightingPlugins, DelaySwitchHoldsTheLastEffectImage) {
    // One persistent instance, so the work image carries from one render to the next.
    Instance<RimLights2> instance(5, 4, bitDepthFor(4));
    instance.set(kRim2AlphaMode, 1.0f);
    const auto first = noiseFrame(5 * 4 * 4, 1), second = noiseFrame(5 * 4 * 4, 2);
    instance.render(first);
    // Alpha Mode 1.0 writes all four bytes of the work image, so this copy depends on the first
    // input alone.
    const auto held = instance.work();

    instance.set(kRim2DelaySwitch, 1.0f);
    // With alpha index 2 and the delay above 0.5, the row loop is skipped. The work image must
    // stay as held, and the output is the new input mixed over it at amount 255 without keeping
    // alpha.
    const auto frozen = instance.render(second);
    EXPECT_EQ(instance.work(), held);
    std::vector<uint8_t> expected(second.size());
    mixFxAmount(expected.data(), second.data(), held.data(), 5, 4, 4, 255, false);
    EXPECT_EQ(frozen, expected);

    // 0.5 is not above the switch point, so the row loop runs again and must equal a fresh
    // single-frame run on the second input.
    instance.set(kRim2DelaySwitch, 0.5f);
    instance.render(second);
    EXPECT_NE(instance.work(), held);
    EXPECT_EQ(instance.work(), (runFrame<RimLights2>(second, 5, 4, 4, {{kRim2AlphaMode, 1.0f}}, 1).work));
}

// 24-bit frames always run the 3-byte loop, whatever Alpha Mode and Delay Switch say.
TEST(LightingPlugins, ThreeByteFramesIgnoreAlphaModeAndDelay) {
    const auto input = noiseFrame(4 * 3 * 3, 9);
    // The reference run changes only FxAmount, so the 24-bit loop runs with the default Alpha
    // Mode.
    const auto plain = runFrame<RimLights2>(input, 4, 3, 3, {{kRim2FxAmount, 0.7f}}, 1);
    for (float alpha : {0.5f, 1.0f}) {
        const auto other = runFrame<RimLights2>(
            input, 4, 3, 3, {{kRim2AlphaMode, alpha}, {kRim2DelaySwitch, 1.0f}, {kRim2FxAmount, 0.7f}}, 1);
        EXPECT_EQ(other.work, plain.work) << alpha;
        EXPECT_EQ(other.output, plain.output) << alpha;
    }
    // A work image left all zero in both runs would make the comparisons above pass without the
    // loop having run.
    EXPECT_NE(plain.work, std::vector<uint8_t>(input.size(), 0));
}

// Each frame's shading follows that frame's parameters, whichever one changed since the last frame.
template <class Plugin>
void expectEachFrameFollowsItsParameters(const std::vector<std::vector<Setting>>& steps) {
    // Every frame gets the same noise input, so any change in output comes from the parameters.
    for (uint32_t b : {3u, 4u}) {
        const auto input = noiseFrame(size_t(16) * 12 * b, 11);
        Instance<Plugin> running(16, 12, bitDepthFor(b));
        std::vector<Setting> all;
        for (const auto& step : steps) {
            // Settings are stored into the running instance between renders. The reference is a
            // fresh run with every setting so far, so factors kept from an earlier frame would
            // show as a difference.
            for (const Setting& s : step) running.store(s.index, s.value);
            all.insert(all.end(), step.begin(), step.end());
            const auto output = running.render(input);
            EXPECT_EQ(output, (runFrame<Plugin>(input, 16, 12, b, all, 1).output))
                << b << " bytes, step " << all.size();
        }
    }
}

TEST(LightingPlugins, EachFrameFollowsItsParameters) {
    // Each step changes one parameter. FxAmount and PlusMinus each come back later with a new
    // value.
    expectEachFrameFollowsItsParameters<RimLights2>({{},
                                                     {{kRim2FxAmount, 0.4f}},
                                                     {{kRim2BumpFade, 0.7f}},
                                                     {{kRim2Base, 0.9f}},
                                                     {{kRim2BumpMul, 0.3f}},
                                                     {{kRim2LightX, 0.2f}},
                                                     {{kRim2FxAmount, 1.0f}}});
    expectEachFrameFollowsItsParameters<RimLights1>(
        {{}, {{kRim1FxAmount, 0.4f}}, {{kRim1BumpFade, 0.3f}}, {{kRim1FxAmount, 1.0f}}});
    expectEachFrameFollowsItsParameters<RimLights3>({{},
                                                     {{kRim3PlusMinus, 0.8f}},
                                                     {{kRim3BumpMul, 0.1f}},
                                                     {{kRim3FxAmount, 0.6f}},
                                                     {{kRim3BumpFade, 0.5f}},
                                                     {{kRim3PlusMinus, 0.5f}}});
    expectEachFrameFollowsItsParameters<Glossy1>({{}, {{kBumpBase, 0.1f}}, {{kBumpMul, 0.9f}}, {{kBumpBlend, 0.4f}}});
}

}  // namespace
}  // namespace zor::test
