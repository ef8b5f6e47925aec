// ZorTessela3 end to end: set-up draws, the first-frame restart, the band scan's settings, the
// gliding shown sites, opaque lines and output, and golden frames.
#include <gtest/gtest.h>


#include <array>

#include "host/crt_rand.h"
#include "effects/voronoi/site_scan.h"
#include "host/mix.h"
#include "tests/tessela/tessela_test_support.h"

namespace zor::test {
namespace {

using T3 = Instance<Tessela3>;
using voronoi::kT3AnimFade;
using voronoi::kT3Density;
using voronoi::kT3FxAmount;
using voronoi::kT3NoiseStep;
using voronoi::kT3SourceRange;
using voronoi::kT3SourceValue;

// Builds the settings from a parameter array in which only Density, Source Value, Source Range and
// Anim Fade vary. Noise Step is held at 0.2, FX Amount at 1, and every other slot stays zero, so
// each settings case differs only in those four inputs.
voronoi::Tessela3Settings settingsFor(float density, float value, float range, float fade) {
    float p[voronoi::kT3ParamCount] = {};
    p[kT3Density] = density;
    p[kT3SourceValue] = value;
    p[kT3SourceRange] = range;
    p[kT3NoiseStep] = 0.2f;
    p[kT3AnimFade] = fade;
    p[kT3FxAmount] = 1.0f;
    return voronoi::tessela3Settings(p);
}

// Each row pins the gate, band centre, band half-width and glide factor g for one parameter set.
// Value 0.6 gives centre 153 and value 1 gives 255. Fade 0 gives g = 0.003 and fade 1 gives
// exactly 1. Density 0 gives gate 0, 0.4 gives 6 and 1 gives 16. g is compared with exact float
// equality.
TEST(Tessela3, SettingsFromTheParameters) {
    struct Case {
        float density, value, range, fade;
        int32_t gate, centre, halfWidth;
        float g;
    } cases[] = {
        {0.4f, 0.6f, 0.2f, 1.0f, 6, 153, 54, 1.0f},  // the defaults
        {0.0f, 0.0f, 1.0f, 0.0f, 0, 0, 252, 0.003f},
        {1.0f, 1.0f, 0.0f, 1.0f, 16, 255, 5, 1.0f},
    };
    for (const Case& c : cases) {
        const auto s = settingsFor(c.density, c.value, c.range, c.fade);
        EXPECT_EQ(s.nGate, c.gate);
        EXPECT_EQ(s.nCentre, c.centre);
        EXPECT_EQ(s.nHalfWidth, c.halfWidth);
        EXPECT_EQ(s.g, c.g);
    }
}

// The expected values come from drawing the same generator sequence ahead of the constructor. The
// frame is 10 x 4 with 5 sites: 4 * 5 draws for target and shown coordinates, then 32768 for the
// table, then one more draw to prove nothing else was taken. Target i uses draws 2i and 2i+1,
// taken modulo width and height. Shown site i uses draws 10+2i and 11+2i.
TEST(Tessela3, SetUpDrawsTargetsThenShownSitesThenTable) {
    resetCrtRand();
    const uint32_t w = 10, h = 4;  // T = 5
    std::vector<int> draws(4 * 5 + 32768 + 1);
    for (int& d : draws) d = crtRand();
    resetCrtRand();
    T3 t(w, h, 2);
    ASSERT_TRUE(t.ok());
    auto& s = t.state();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s.targetX[i], float(draws[2 * i] % 10));
        EXPECT_EQ(s.targetY[i], float(draws[2 * i + 1] % 4));
        EXPECT_EQ(s.shownX[i], float(draws[10 + 2 * i] % 10));
        EXPECT_EQ(s.shownY[i], float(draws[10 + 2 * i + 1] % 4));
    }
    // Each table entry is the draw scaled by integer arithmetic, so a draw of 32767 gives 255 and
    // a draw of 16383 gives 127.
    for (size_t i = 0; i < 32768; ++i) ASSERT_EQ(s.randomTable[i], (draws[20 + i] * 255) / 32767) << i;
    EXPECT_EQ(crtRand(), draws[20 + 32768]) << "no start is drawn at set-up";
    EXPECT_EQ(s.noiseAccumulator, 0.1f);
    EXPECT_EQ(s.randomStart, 0);
    EXPECT_TRUE(s.restartPending);
}

// A start is drawn only when the first frame's step carries the accumulator to 1. For noise 0.45,
// 0.1 + 0.901 = 1.001 and a start is drawn; for 0.44, 0.1 + 0.881 = 0.981 and none is. A draw is
// detected by comparing the next generator value with the first value of a fresh sequence. Either
// way the restart leaves start 0 and accumulator 0.
TEST(Tessela3, FirstFrameScansFromZeroAfterItsNoiseStep) {
    struct Case {
        float noise;
        bool drawsAStart;  // 0.1 + (noise * 2 + 0.001) reaches 1
    } cases[] = {{0.2f, false}, {1.0f, true}, {0.45f, true}, {0.44f, false}};
    for (const Case& c : cases) {
        T3 t(16, 8, 2);
        t.set(kT3NoiseStep, c.noise);
        // Start is set to 999 so that a start of 0 afterwards can only come from the first frame's
        // restart.
        t.state().randomStart = 999;
        t.state().noiseAccumulator = 0.1f;
        resetCrtRand();
        const int first = crtRand();
        resetCrtRand();
        t.render(sceneFrame(16, 8, 4));
        EXPECT_EQ(crtRand() != first, c.drawsAStart) << c.noise;
        EXPECT_EQ(t.state().randomStart, 0);
        EXPECT_EQ(t.state().noiseAccumulator, 0.0f);
        EXPECT_FALSE(t.state().restartPending);
        // The second frame follows the accumulator from 0.
        t.render(sceneFrame(16, 8, 4));
        // Only steps below 0.5 are checked, since 0 + noise * 2 + 0.001 then stays below 1 and no
        // jump resets it. For example, 0.2 gives 0.401.
        if (c.noise < 0.5f) {
            EXPECT_EQ(t.state().noiseAccumulator, c.noise * 2.0f + 0.001f);
        }
    }
}

// A 128 x 128 grey frame with a single open gate entry: the scan's only target is `target`.
struct OneTarget {
    T3 t{128, 128, 2};
    std::vector<uint8_t> frame;
    explicit OneTarget(uint32_t tx, uint32_t ty, uint8_t grey = 153) : frame(size_t(128) * 128 * 4, grey) {
        // Every entry is set to 200, above the largest gate (16), so nothing passes. Then the
        // entry at the pixel's row-major index is opened; the first frame scans from index 0, so
        // that pixel is found. A grey of 153 lies at the default band's centre.
        std::fill(t.state().randomTable.get(), t.state().randomTable.get() + 32768, uint8_t(200));
        t.state().randomTable[ty * 128 + tx] = 0;  // the first frame scans from index 0
    }
};

TEST(Tessela3, ShownSitesGlideByTheAnimFadeFactor) {
    struct Case {
        float fade;
        float sx, sy;        // shown site 0 before the frame
        float ex, ey;        // after it; the target is (100, 100)
    } cases[] = {
        {0.0f, 0, 0, 0.3f, 0.3f},      // g = 0.003: 100 pixels away moves 0.3
        {1.0f, 0, 0, 100, 100},        // g = 1: jumps
        {0.0f, 0, 99.5f, 100, 100},    // within a pixel in y: takes the target
        {0.5f, 50, 20, 50 + 50 * ((0.5f * 0.997f + 0.003f) * 0.2f), 20 + 80 * ((0.5f * 0.997f + 0.003f) * 0.2f)},
    };
    for (const Case& c : cases) {
        OneTarget one(100, 100);
        one.t.set(kT3AnimFade, c.fade);
        one.t.state().shownX[0] = c.sx;
        one.t.state().shownY[0] = c.sy;
        // Site 1 is recorded first. With a single target the scan's count is one, so site 1 must
        // keep its place.
        const float otherX = one.t.state().shownX[1];
        one.t.render(one.frame);
        EXPECT_EQ(one.t.state().targetX[0], 100.0f);
        EXPECT_EQ(one.t.state().shownX[0], c.ex) << c.fade;
        EXPECT_EQ(one.t.state().shownY[0], c.ey) << c.fade;
        EXPECT_EQ(one.t.state().shownX[1], otherX) << "sites beyond the scan's count stay";
        EXPECT_TRUE(segmentsOf(*one.t.state().pBuilder).empty()) << "one target: no diagram";
    }
}

// A pixel colour whose band luminance is exactly `luma`.
std::array<uint8_t, 3> colourWithBandLuma(int32_t luma) {
    // Tries colours within 2 of luma and raises byte 1 by 0 to 2, so band values that no pure grey
    // reaches can still be hit. If no colour fits, the test fails and black is returned.
    for (int v = std::max(0, luma - 2); v <= std::min(255, luma + 2); ++v) {
        for (int d = 0; d < 3; ++d) {
            const std::array<uint8_t, 3> p = {uint8_t(v), uint8_t(std::min(255, v + d)), uint8_t(v)};
            if (voronoi::bandLuma(p.data()) == luma) return p;
        }
    }
    ADD_FAILURE() << "no colour for " << luma;
    return {0, 0, 0};
}

// The default band is 153 +- 54, open at both ends, so 100 through 206 pass and 99 and 207 do not.
// Default Anim Fade gives g = 1, so a taken target moves shown site 0 straight from 50 to x = 3; a
// refused one leaves it at 50. The other grey pixels stay closed by the table.
TEST(Tessela3, BandSelectsTargetsByTheirLuminance) {
    struct Case {
        float value, range;
        int32_t luma;
        bool taken;
    } cases[] = {
        {0.6f, 0.2f, 100, true},   // the defaults' band: 153 +- 54, open at both ends
        {0.6f, 0.2f, 99, false},
        {0.6f, 0.2f, 206, true},
        {0.6f, 0.2f, 207, false},
        {0.0f, 1.0f, 0, true},     // B = 252 around V = 0
        {0.0f, 1.0f, 251, true},
        {0.0f, 1.0f, 252, false},
        {0.0f, 1.0f, 255, false},
    };
    for (const Case& c : cases) {
        OneTarget one(3, 2);
        const auto colour = colourWithBandLuma(c.luma);
        std::copy(colour.begin(), colour.end(), one.frame.begin() + (2 * 128 + 3) * 4);
        one.t.set(kT3SourceValue, c.value);
        one.t.set(kT3SourceRange, c.range);
        one.t.state().shownX[0] = 50.0f;
        one.t.render(one.frame);
        EXPECT_EQ(one.t.state().shownX[0] == 3.0f, c.taken) << c.luma;
    }
}

// Only table entries below the gate pass. Gate 0 (density 0) admits even entry 0, gate 16 admits
// 15 but not 16, and gate 6 (density 0.4) admits 5 but not 6. Entry 7 is pixel (7, 0).
TEST(Tessela3, DensityGatesTheCandidates) {
    struct Case {
        float density;
        uint8_t entry;
        bool candidate;
    } cases[] = {{0.0f, 0, false}, {1.0f, 15, true}, {1.0f, 16, false}, {0.4f, 5, true}, {0.4f, 6, false}};
    for (const Case& c : cases) {
        OneTarget one(7, 0);
        one.t.state().randomTable[7] = c.entry;
        one.t.set(kT3Density, c.density);
        one.t.state().shownX[0] = 50.0f;
        one.t.render(one.frame);
        EXPECT_EQ(one.t.state().shownX[0] == 7.0f, c.candidate) << c.density << " entry " << int(c.entry);
    }
}

// The three sizes hold 7, 6 and 1 pixels. The work image stays all zero, and the output has zero
// colour with alpha 255.
TEST(Tessela3, FramesBelowEightPixelsTakeNoTarget) {
    for (auto [w, h] : {std::pair{7u, 1u}, std::pair{2u, 3u}, std::pair{1u, 1u}}) {
        T3 t(w, h, 2);
        ASSERT_TRUE(t.ok());
        std::vector<uint8_t> frame(size_t(w) * h * 4, 140);
        const auto out = t.render(frame);
        EXPECT_TRUE(allZero(t.work()));
        // Mixed with the cleared image at FX Amount 1 into an opaque output.
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i % 4 == 3 ? 255 : 0);
    }
}

// The first render must yield a diagram of more than four segments. The table is then rewritten so
// only three entries from the current start pass. Noise Step and the accumulator are set to 0 so
// the start does not move. The diagram must stay unchanged, yet site 2 still eases toward a target
// x of 2: 40 + (2 - 40) * 0.003 = 39.886.
TEST(Tessela3, FewerThanFourTargetsStillEaseButKeepTheLastDiagram) {
    T3 t(48, 32, 2);
    t.set(kT3Density, 1.0f);
    t.set(kT3SourceRange, 1.0f);
    auto scene = sceneFrame(48, 32, 4);
    t.render(scene);
    const auto before = segmentsOf(*t.state().pBuilder);
    ASSERT_GT(before.size(), 4u);
    // Three targets only: pixels 0, 1 and 2 of row 0, through the gate from the current start.
    const size_t start = size_t(t.state().randomStart);
    std::fill(t.state().randomTable.get(), t.state().randomTable.get() + 32768, uint8_t(200));
    for (size_t i = 0; i < 3; ++i) t.state().randomTable[(start + i) & 0x7FFF] = 0;
    t.set(kT3NoiseStep, 0.0f);
    t.state().noiseAccumulator = 0.0f;
    t.state().shownX[2] = 40.0f;
    t.state().shownY[2] = 30.0f;
    t.set(kT3AnimFade, 0.0f);
    t.render(scene);
    EXPECT_EQ(segmentsOf(*t.state().pBuilder), before);
    EXPECT_EQ(t.state().shownX[2], 40.0f + (2.0f - 40.0f) * 0.003f);
}

// The same scene is rendered at 24 and 32 bits from a reset generator. Colour bytes must match
// pixel for pixel. In the 32-bit work image alpha is 0 or 255, and at least one pixel must be
// drawn. Every output alpha is 255.
TEST(Tessela3, LinesAndOutputAreOpaqueAndColoursMatchAcrossPixelSizes) {
    std::vector<uint8_t> work24, work32, out32;
    for (uint32_t bitDepth : {1u, 2u}) {
        resetCrtRand();
        T3 t(40, 30, bitDepth);
        t.set(kT3SourceRange, 1.0f);
        t.set(kT3Density, 1.0f);
        auto scene = sceneFrame(40, 30, t.bytesPerPixel());
        auto out = t.render(scene);
        (bitDepth == 1 ? work24 : work32) = t.work();
        if (bitDepth == 2) out32 = out;
    }
    ASSERT_EQ(work24.size() / 3, work32.size() / 4);
    size_t drawn = 0;
    for (size_t p = 0; p < work24.size() / 3; ++p) {
        for (size_t k = 0; k < 3; ++k) ASSERT_EQ(work24[p * 3 + k], work32[p * 4 + k]) << p;
        const bool touched = work32[p * 4 + 3] != 0;
        if (touched) {
            ASSERT_EQ(work32[p * 4 + 3], 255);
            ++drawn;
        }
        ASSERT_EQ(out32[p * 4 + 3], 255);
    }
    EXPECT_GT(drawn, 0u);
}

TEST(Tessela3, NotANumberParametersActAsZero) {
    std::vector<std::vector<uint8_t>> outputs;
    // Three frames with every parameter 0 are followed by three with every parameter NaN, each run
    // from a reset generator. The first and third frames of both runs must match, and every shown
    // site up to the capacity must stay finite.
    for (float value : {0.0f, std::nanf("")}) {
        resetCrtRand();
        T3 t(24, 18, 2);
        t.setEvery(value);
        auto scene = sceneFrame(24, 18, 4);
        for (int n = 0; n < 3; ++n) outputs.push_back(t.render(scene));
        for (size_t i = 0; i < voronoi::tessela3SiteCapacity(24, 18); ++i)
            ASSERT_TRUE(std::isfinite(t.state().shownX[i]));
    }
    EXPECT_EQ(outputs[0], outputs[3]);
    EXPECT_EQ(outputs[2], outputs[5]);
}

TEST(Tessela3, EmptyFormatsRun) {
    // Zero width, zero height or both must still construct and process a 4-byte buffer
    // successfully.
    for (auto [w, h] : {std::pair{0u, 8u}, std::pair{8u, 0u}, std::pair{0u, 0u}}) {
        T3 t(w, h, 1);
        ASSERT_TRUE(t.ok());
        std::vector<uint8_t> frame(4, 0);
        EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
    }
}

TEST(Tessela3, CodesThreeFourteenAndSixteenGiveTheSameFrames) {
    std::vector<std::vector<uint8_t>> outputs;
    for (int code : {3, 14, 16}) {
        resetCrtRand();
        T3 t(32, 24, 1);
        t.set(kT3AnimFade, 0.3f);
        t.set(kT3FxAmount, 0.6f);
        auto scene = sceneFrame(32, 24, 3);
        // The output is prefilled with 0xAB so unwritten bytes would show. Each frame gets a fresh
        // copy of the scene so no result leaks into the next input.
        std::vector<uint8_t> out(scene.size(), 0xAB);
        for (int n = 0; n < 3; ++n) {
            auto in = scene;
            ASSERT_EQ(t.processWithCode(code, in, out), kPlugSuccess);
        }
        outputs.push_back(out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
}

// Resets the generator so every call is repeatable. The scene seed is the frame number, so the
// input changes each frame. All frames' outputs are concatenated.
std::vector<uint8_t> runSequence(uint32_t w, uint32_t h, uint32_t bitDepth, int frames) {
    resetCrtRand();
    T3 t(w, h, bitDepth);
    t.set(kT3Density, 0.9f);
    t.set(kT3SourceRange, 0.5f);
    t.set(kT3NoiseStep, 0.3f);
    t.set(kT3AnimFade, 0.4f);
    t.set(kT3FxAmount, 0.85f);
    std::vector<uint8_t> all;
    for (int n = 0; n < frames; ++n) {
        auto out = t.render(sceneFrame(w, h, t.bytesPerPixel(), uint32_t(n)));
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(Tessela3, ThreadCountDoesNotChangeTheFrames) {
    expectSameOnOneThreadAndMany([] { return runSequence(160, 120, 2, 3); });
}

// Pins the whole pipeline from a fresh generator: set-up draws, the first frame's restart at 0,
// noise jumps (Noise Step 0.3), the band scan, the gliding shown sites (Anim Fade 0.4), the diagram,
// opaque line drawing and the opaque mix, over four frames of a changing scene, 32- and 24-bit.
TEST(Tessela3, GoldenFrames) {
    // Any change in a pipeline stage changes these digests, one for 32-bit and one for 24-bit
    // output.
    EXPECT_EQ(frameHash(runSequence(48, 36, 2, 4)), 10458538993484609547ull);
    EXPECT_EQ(frameHash(runSequence(48, 36, 1, 4)), 6662510996133909665ull);
}

}  // namespace
}  // namespace zor::test
