// The lighting plug-ins against a plain per-pixel model on random frames and parameters (the sine
// table, the row-by-row neighbours and the per-frame light tables must give the model's bytes),
// through every frame code, on one thread and many, with NaN and out-of-range parameter values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "plugins/ZorGlossy1/plugin.h"
#include "plugins/ZorRimLights1/plugin.h"
#include "plugins/ZorRimLights2/plugin.h"
#include "plugins/ZorRimLights3/plugin.h"
#include "tests/gradient/lighting_reference_model.h"
#include "tests/gradient/lighting_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A linear congruential step: next() returns the top 24 bits of the state, so one seed fixes every
// frame and parameter value of a run.
struct Rng {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Takes the low 16 bits of next() and scales them to 0..1, both ends included.
    float unit() { return float(next() & 0xFFFF) / 65535.0f; }
};

// Parameter values that reach every branch: the ends, the switch points, just beside them, values
// the clamp must pull in, NaN and infinities, and plain random values.
float pickValue(Rng& rng) {
    // 0.49999997 and 0.50000006 are the floats on either side of 0.5, and 0.99999994 the one just
    // below 1.
    static const float special[] = {0.0f, 1.0f, 0.5f, 0.49999997f, 0.50000006f, 0.99999994f, 1e-30f, -0.25f,
                                    1.75f, kNaN, kInf, -kInf, 0.24f, 0.8f, 0.13f, 0.47f};
    // Picks 0..15 take a special value and 16..23 a random one, so two draws in three are special.
    const uint32_t pick = rng.next() % 24;
    return pick < std::size(special) ? special[pick] : rng.unit();
}

template <class Plugin>
void expectModelAgreement(LightEffect effect, uint32_t seed) {
    // The one-pixel, one-column and one-row frames reach the wrap cases, where a pixel's upper or
    // left neighbour lies in its own row or column.
    const uint32_t sizes[][2] = {{1, 1},  {1, 5}, {7, 1},
                                 {13, 9}, {2, 2}, {163, 121}};  // the last is split among threads
    Rng rng{seed};
    for (uint32_t b : {3u, 4u})
        for (uint32_t orientation : {1u, 2u})
            for (const auto& size : sizes) {
                const uint32_t w = size[0], h = size[1];
                // Each size gets a new instance and a zero model work image. Both then carry
                // through ten frames, so a frozen frame must reproduce the work image of an
                // earlier one.
                Instance<Plugin> instance(w, h, bitDepthFor(b), orientation);
                ModelFrame model;
                model.work.assign(size_t(w) * h * b, 0);
                const uint32_t count = uint32_t(Plugin::tables.params.size());
                for (int frameIndex = 0; frameIndex < 10; ++frameIndex) {
                    std::vector<float> params(count);
                    for (uint32_t i = 0; i < count; ++i) {
                        // The same unclamped value goes to the instance and the model, and each
                        // does its own clamping.
                        params[i] = pickValue(rng);
                        instance.store(i, params[i]);
                    }
                    const auto input = noiseFrame(size_t(w) * h * b, rng.next());
                    const auto output = instance.render(input);
                    // The model indexes the instance's own light table, so this compares how the
                    // table is read and used, not its contents.
                    modelLightFrame(effect, instance.obj().effect.pLightTable.get(), input, w, h, b, orientation,
                                    params, model);
                    const std::string where = std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(b) +
                                              " orientation " + std::to_string(orientation) + " frame " +
                                              std::to_string(frameIndex);
                    ASSERT_EQ(output, model.output) << where;
                    // The bump model never writes its work image, so only the edge effects compare
                    // it.
                    if (effect != LightEffect::kBumpLight) {
                        ASSERT_EQ(instance.work(), model.work) << where;
                    }
                }
            }
}

TEST(LightingModel, PlainEdgesMatchTheModel) {
    for (uint32_t seed = 1; seed <= 4; ++seed) expectModelAgreement<RimLights1>(LightEffect::kPlainEdges, seed);
}
TEST(LightingModel, ThickerEdgesMatchTheModel) {
    for (uint32_t seed = 1; seed <= 4; ++seed) expectModelAgreement<RimLights2>(LightEffect::kThickerEdges, seed);
}
TEST(LightingModel, ThickestEdgesMatchTheModel) {
    for (uint32_t seed = 1; seed <= 4; ++seed) expectModelAgreement<RimLights3>(LightEffect::kThickestEdges, seed);
}
TEST(LightingModel, BumpLightMatchesTheModel) {
    for (uint32_t seed = 1; seed <= 4; ++seed) expectModelAgreement<Glossy1>(LightEffect::kBumpLight, seed);
}

// Every parameter stored as NaN reads as 0.
template <class Plugin>
void expectNaNReadsAsZero() {
    for (uint32_t b : {3u, 4u}) {
        const auto input = noiseFrame(9 * 7 * b, 31 + b);
        Instance<Plugin> nan(9, 7, bitDepthFor(b)), zero(9, 7, bitDepthFor(b));
        // One instance gets NaN in every parameter and the other gets 0. Output and work image
        // must match byte for byte.
        nan.setEvery(kNaN);
        zero.setEvery(0.0f);
        EXPECT_EQ(nan.render(input), zero.render(input)) << b;
        EXPECT_EQ(nan.work(), zero.work()) << b;
    }
}

TEST(LightingModel, NaNParametersReadAsZero) {
    expectNaNReadsAsZero<RimLights1>();
    expectNaNReadsAsZero<RimLights2>();
    expectNaNReadsAsZero<RimLights3>();
    expectNaNReadsAsZero<Glossy1>();
}

// Codes 3, 14 and 16 hand the effect the same frame and give back the same bytes.
template <class Plugin>
void expectFrameCodesAgree(const std::vector<Setting>& settings) {
    for (uint32_t b : {3u, 4u}) {
        const uint32_t w = 11, h = 6;
        const auto input = noiseFrame(size_t(w) * h * b, 77);
        // Three separate instances, so each code starts from its own fresh state.
        Instance<Plugin> inPlace(w, h, bitDepthFor(b)), copy(w, h, bitDepthFor(b)), multi(w, h, bitDepthFor(b));
        for (auto* instance : {&inPlace, &copy, &multi})
            for (const Setting& s : settings) instance->store(s.index, s.value);

        const auto expected = inPlace.render(input);

        // The 0xCD fill shows any output byte that code 14 leaves unwritten.
        std::vector<uint8_t> output(input.size(), 0xCD);
        void* inputs[1] = {const_cast<uint8_t*>(input.data())};
        FrameCopyRecord record{1, inputs, output.data()};
        ASSERT_EQ(copy.call(kProcessFrameCopy, plugPointer(&record)).ivalue, kPlugSuccess);
        EXPECT_EQ(output, expected) << "code 14, " << b << " bytes";

        std::vector<uint8_t> hostIn(input), hostOut(input.size(), 0xCD);
        FrameSlot inSlot{kSlotPixels, b, hostIn.data(), w, h, nullptr, 0, 0};
        FrameSlot outSlot{kSlotPixels, b, hostOut.data(), w, h, nullptr, 0, 0};
        MultiFrameData record16{};
        record16.nInputs = 1;
        record16.apInputs[0] = &inSlot;
        record16.nOutputs = 1;
        record16.apOutputs[0] = &outSlot;
        ASSERT_EQ(multi.call(kProcessFrameMulti, plugPointer(&record16)).ivalue, kPlugSuccess);
        EXPECT_EQ(hostOut, expected) << "code 16, " << b << " bytes";
        // The host's input buffer of code 16 must come back unchanged.
        EXPECT_EQ(hostIn, input) << "the input is only read";
    }
}

TEST(LightingModel, FrameCodesAgree) {
    expectFrameCodesAgree<RimLights1>({{gradient::kRim1BumpFade, 0.8f}, {gradient::kRim1LightX, 0.3f}});
    expectFrameCodesAgree<RimLights2>({{gradient::kRim2BumpFade, 0.8f}, {gradient::kRim2LightX, 0.3f}});
    expectFrameCodesAgree<RimLights3>({{gradient::kRim3BumpFade, 0.8f}, {gradient::kRim3OffsetX, 0.3f}});
    expectFrameCodesAgree<Glossy1>({{gradient::kBumpBlend, 0.8f}, {gradient::kBumpLightX, 0.3f}});
}

// The row loops and plane fills split rows among threads; the bytes must not depend on how many.
template <class Plugin>
void expectSameBytesOnAnyThreadCount(const std::vector<std::vector<Setting>>& settingsList) {
    for (uint32_t b : {3u, 4u})
        for (const auto& settings : settingsList) {
            const uint32_t w = 163, h = 121;  // large enough to be split among threads
            const auto input = noiseFrame(size_t(w) * h * b, 5);
            // Each ThreadLimit lives only inside its lambda, so the limit ends before the next run
            // starts.
            const FrameRun single = [&] {
                test::ThreadLimit limit(1);
                // Orientation 2, so the mirrored row is split among threads too.
                return runFrame<Plugin>(input, w, h, b, settings, 2);
            }();
            const FrameRun many = [&] {
                test::ThreadLimit limit(8);
                return runFrame<Plugin>(input, w, h, b, settings, 2);
            }();
            EXPECT_EQ(single.output, many.output) << b;
            EXPECT_EQ(single.work, many.work) << b;
        }
}

TEST(LightingModel, SameBytesOnOneThreadAndMany) {
    using namespace gradient;
    expectSameBytesOnAnyThreadCount<RimLights1>(
        {{}, {{kRim1AlphaMode, 0.5f}}, {{kRim1AlphaMode, 1.0f}}, {{kRim1LightX, 0.1f}, {kRim1FxAmount, 0.6f}}});
    expectSameBytesOnAnyThreadCount<RimLights2>(
        {{}, {{kRim2AlphaMode, 0.5f}}, {{kRim2AlphaMode, 1.0f}}, {{kRim2Base, 0.9f}, {kRim2FxAmount, 0.3f}}});
    expectSameBytesOnAnyThreadCount<RimLights3>(
        {{}, {{kRim3AlphaMode, 0.5f}}, {{kRim3AlphaMode, 1.0f}}, {{kRim3PlusMinus, 0.2f}, {kRim3OffsetY, 0.9f}}});
    expectSameBytesOnAnyThreadCount<Glossy1>({{}, {{kBumpLightX, 0.0f}, {kBumpLightY, 1.0f}, {kBumpMul, 1.0f}}});
}

// What only a crafted frame can bring: input of another pixel size than the instance's (the
// framework refuses such records before the effect runs, so the effect is called directly).
struct OddFrame {
    gradient::LightingState state;
    std::vector<uint8_t> input, output, work;
    std::vector<float> params;
    FrameContext ctx;
    // Input, output and work get distinct fills: noise, 0xAB and 0x5A. All parameters are 0.5.
    OddFrame(uint32_t w, uint32_t h, uint32_t b, size_t paramCount)
        : input(noiseFrame(size_t(w) * h * 4 + 1, 3)), output(input.size(), 0xAB), work(input.size(), 0x5A),
          params(paramCount, 0.5f) {
        // The state is set up for four-byte pixels while the views report b bytes. The luma plane
        // is filled with −7, so any write to it shows.
        gradient::setupLighting(state, FrameFormat{w, h, 4, 1}, gradient::LightTableShape::kSteppedRing);
        for (size_t i = 0; i < size_t(w) * h; ++i) state.pLumaPlane[i] = -7;
        ctx.input = ImageView{input.data(), w, h, b};
        ctx.output = ImageView{output.data(), w, h, b};
        ctx.work = ImageView{work.data(), w, h, b};
        ctx.format = FrameFormat{w, h, 4, 1};
        ctx.params = params;
    }
    // True when the first n plane entries still hold −7.
    bool planeUntouched(size_t n) const {
        for (size_t i = 0; i < n; ++i)
            if (state.pLumaPlane[i] != -7) return false;
        return true;
    }
};

// Enough parameter values for any of the three edge lights.
constexpr size_t kEdgeLightParamCount = std::max(
    {size_t(gradient::kRim1ParamCount), size_t(gradient::kRim2ParamCount), size_t(gradient::kRim3ParamCount)});

TEST(LightingModel, EdgeLightsSkipOtherPixelSizesAndStillSucceed) {
    using RenderFn = bool (*)(gradient::LightingState&, const FrameContext&);
    const RenderFn renders[] = {gradient::renderRimLights1, gradient::renderRimLights2, gradient::renderRimLights3};
    for (RenderFn render : renders)
        for (uint32_t b : {1u, 2u, 5u}) {
            OddFrame frame(4, 3, b, kEdgeLightParamCount);
            // The edge lights report success yet leave the plane, work and output as filled.
            EXPECT_TRUE(render(frame.state, frame.ctx));
            EXPECT_TRUE(frame.planeUntouched(12)) << b;
            EXPECT_EQ(frame.work, std::vector<uint8_t>(frame.work.size(), 0x5A)) << b;
            EXPECT_EQ(frame.output, std::vector<uint8_t>(frame.output.size(), 0xAB)) << b;
        }
}

TEST(LightingModel, BumpLightRefusesOtherPixelSizesWritingNothing) {
    for (uint32_t b : {1u, 2u, 5u}) {
        OddFrame frame(4, 3, b, gradient::kBumpParamCount);
        // The bump light reports failure and also leaves the plane and output as filled.
        EXPECT_FALSE(gradient::renderBumpLight(frame.state, frame.ctx));
        EXPECT_TRUE(frame.planeUntouched(12)) << b;
        EXPECT_EQ(frame.output, std::vector<uint8_t>(frame.output.size(), 0xAB)) << b;
    }
}

// Collects caption and text of each message the sink receives.
std::vector<std::string> gMessages;

TEST(LightingModel, BumpLightGivesFailWithoutMessageForTwoBytePixelsThroughCode16) {
    gMessages.clear();
    // A lambda without captures converts to the function pointer that setMessageSink takes.
    setMessageSink([](const char* caption, const char* text) { gMessages.push_back(std::string(caption) + text); });
    Instance<Glossy1> instance(4, 3, bitDepthFor(4));
    std::vector<uint8_t> in(4 * 3 * 2, 9), out(4 * 3 * 2, 0xAB);
    FrameSlot inSlot{kSlotPixels, 2, in.data(), 4, 3, nullptr, 0, 0};
    FrameSlot outSlot{kSlotPixels, 2, out.data(), 4, 3, nullptr, 0, 0};
    MultiFrameData record{};
    record.nInputs = record.nOutputs = 1;
    record.apInputs[0] = &inSlot;
    record.apOutputs[0] = &outSlot;
    EXPECT_EQ(instance.call(kProcessFrameMulti, plugPointer(&record)).ivalue, kPlugFail);
    // The sink is removed before the checks, so a failing expectation cannot leave it set for
    // later tests.
    setMessageSink(nullptr);
    EXPECT_TRUE(gMessages.empty());
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xAB));
}

template <class Plugin>
void expectEmptyFramesSucceed() {
    for (uint32_t b : {3u, 4u})
        for (const auto& size : {std::pair{0u, 5u}, std::pair{5u, 0u}, std::pair{0u, 0u}}) {
            // Zero width, zero height, or both.
            Instance<Plugin> instance(size.first, size.second, bitDepthFor(b));
            // A 4-byte buffer is passed as the frame, and bytes 0 and 3 left unchanged show that
            // nothing was written.
            uint8_t frame[4] = {1, 2, 3, 4};
            EXPECT_EQ(instance.call(kProcessFrame, plugPointer(frame)).ivalue, kPlugSuccess);
            EXPECT_EQ(frame[0], 1);
            EXPECT_EQ(frame[3], 4);
        }
}

TEST(LightingModel, EmptyFramesSucceedAndWriteNothing) {
    expectEmptyFramesSucceed<RimLights1>();
    expectEmptyFramesSucceed<RimLights2>();
    expectEmptyFramesSucceed<RimLights3>();
    expectEmptyFramesSucceed<Glossy1>();
}

}  // namespace
}  // namespace zor::test
