// ZorTessela2 end to end: set-up draws, the noise jumps, the threshold scan's rules, the keep-last-
// diagram rule, segment colours, alpha modes, and golden frames.
#include <gtest/gtest.h>


#include "effects/voronoi/site_scan.h"
#include "host/crt_rand.h"
#include "host/mix.h"
#include "tests/tessela/tessela_test_support.h"

namespace zor::test {
namespace {

using T2 = Instance<Tessela2>;
using voronoi::kT2AlphaMode;
using voronoi::kT2Density;
using voronoi::kT2FxAmount;
using voronoi::kT2Noise;
using voronoi::kT2Range;

// Set-up draws two values per site for 32768 sites, x modulo width then y modulo height, which
// makes 65536 draws. Next come 65536 table entries, each draw * 255 / 32767, then one start, draw
// * 65536 / 32767 modulo 65536. The next draw must be index 131073, so nothing else is drawn. For
// example, a draw of 32767 gives entry 255 and start 0.
TEST(Tessela2, SetUpDrawsSitesThenTableThenStart) {
    resetCrtRand();
    std::vector<int> draws(2 * 32768 + 65536 + 2);
    for (int& d : draws) d = crtRand();
    resetCrtRand();
    T2 t(5, 3, 2);  // Q = max(32768, 15 >> 2) = 32768
    ASSERT_TRUE(t.ok());
    auto& s = t.state();
    EXPECT_EQ(s.siteX[0], float(draws[0] % 5));
    EXPECT_EQ(s.siteY[0], float(draws[1] % 3));
    EXPECT_EQ(s.siteX[32767], float(draws[65534] % 5));
    EXPECT_EQ(s.siteY[32767], float(draws[65535] % 3));
    for (size_t i = 0; i < 65536; ++i) ASSERT_EQ(s.randomTable[i], (draws[65536 + i] * 255) / 32767) << i;
    EXPECT_EQ(s.randomStart, (int64_t(draws[131072]) * 65536 / 32767) % 65536);
    EXPECT_EQ(s.noiseAccumulator, 0.0f);
    EXPECT_EQ(crtRand(), draws[131073]);
    EXPECT_NE(s.pBuilder, nullptr);
}

TEST(Tessela2, LargeFormatsHoldAQuarterOfTheirPixelsAsSites) {
    // Capacity is a quarter of the pixels, with a floor of 32768: 1920 * 1080 / 4 = 518400, while
    // 5 by 3 and 0 by 0 both get the floor.
    EXPECT_EQ(voronoi::tessela2SiteCapacity(1920, 1080), 518400u);
    EXPECT_EQ(voronoi::tessela2SiteCapacity(5, 3), 32768u);
    EXPECT_EQ(voronoi::tessela2SiteCapacity(0, 0), 32768u);
}

TEST(Tessela2, NoiseMovesTheStartOnEveryThirdFrameByDefault) {
    T2 t(8, 6, 2);
    auto frame = sceneFrame(8, 6, 4);
    std::vector<int> jumps;
    // Each frame starts from a fresh generator, so a changed first draw afterwards means that
    // frame used one draw, and that draw must have become the new start. With the default noise
    // this happens on frames 3, 6 and 9.
    for (int n = 1; n <= 9; ++n) {
        resetCrtRand();
        const int expectedDraw = crtRand();
        resetCrtRand();
        t.render(frame);
        if (crtRand() != expectedDraw) {
            jumps.push_back(n);  // the frame took the first draw
            EXPECT_EQ(t.state().randomStart, (int64_t(expectedDraw) * 65536 / 32767) % 65536);
        }
    }
    EXPECT_EQ(jumps, (std::vector<int>{3, 6, 9}));
}

// Rebuilt or not: a frame that rebuilds the diagram changes the segments of a previous frame made
// from a different input.
struct KeepCase {
    const char* name;
    voronoi::Tessela2Param param;
    float value;
    bool blackInput;
};

TEST(Tessela2, FramesWithoutFourSitesKeepTheLastDiagram) {
    const KeepCase cases[] = {
        {"black input", kT2Noise, 0.0f, true},
        {"density below 1/14", kT2Density, 0.07f, false},
        {"range 1.0", kT2Range, 1.0f, false},
    };
    for (const KeepCase& c : cases) {
        T2 t(40, 30, 2);
        // Density 1, Range 0 and Noise 0 give the first frame a diagram of more than four
        // segments, which each case must then keep.
        t.set(kT2Density, 1.0f);
        t.set(kT2Range, 0.0f);
        t.set(kT2Noise, 0.0f);
        auto scene = sceneFrame(40, 30, 4);
        t.render(scene);
        const auto before = segmentsOf(*t.state().pBuilder);
        ASSERT_GT(before.size(), 4u) << c.name;
        const auto workBefore = t.work();
        t.set(c.param, c.value);
        auto second = c.blackInput ? std::vector<uint8_t>(scene.size(), 0) : sceneFrame(40, 30, 4, 3);
        auto out = t.render(second);
        // The segments must be the first frame's exactly, even though the second input differs.
        EXPECT_EQ(segmentsOf(*t.state().pBuilder), before) << c.name;
        // Drawn again with alpha 255, in the colours of the current input.
        const auto work = t.work();
        // The work buffer's alpha bytes match the first frame's. With black input, its colour
        // bytes and the whole output are zero.
        for (size_t i = 3; i < work.size(); i += 4) ASSERT_EQ(work[i], workBefore[i]) << c.name << " " << i;
        if (c.blackInput) {
            EXPECT_TRUE(allZero(out)) << c.name;
            for (size_t i = 0; i < work.size(); ++i) {
                if (i % 4 != 3) {
                    ASSERT_EQ(work[i], 0) << i;
                }
            }
        }
    }
}

TEST(Tessela2, AFirstFrameWithFewerThanFourSitesMixesTheClearedImage) {
    for (uint32_t bitDepth : {1u, 2u}) {
        T2 t(10, 8, bitDepth);
        const uint32_t b = t.bytesPerPixel();
        t.set(kT2Density, 1.0f);
        t.set(kT2Range, 0.5f);
        t.set(kT2FxAmount, 0.6f);
        std::vector<uint8_t> frame(t.frameBytes(), 30);
        // Three bright pixels, all through the gate: three sites only.
        for (size_t i = 0; i < 80; ++i) t.state().randomTable[(size_t(t.state().randomStart) + i) & 0xFFFF] = 200;
        for (size_t pixel : {5u, 33u, 70u}) {
            t.state().randomTable[(size_t(t.state().randomStart) + pixel) & 0xFFFF] = 0;
            for (size_t k = 0; k < 3; ++k) frame[pixel * b + k] = 250;
        }
        const auto out = t.render(frame);
        EXPECT_TRUE(segmentsOf(*t.state().pBuilder).empty());
        std::vector<uint8_t> expected(frame.size()), zeros(frame.size(), 0);
        // With no diagram, the expected output mixes the input with an all-zero image at amount
        // 153, which is 0.6 * 255.
        mixFxAmount(expected.data(), frame.data(), zeros.data(), 10, 8, b, 153, true);
        EXPECT_EQ(out, expected) << bitDepth;
    }
}

TEST(Tessela2, SegmentsTakeTheInputColourAtTheirClampedFirstEnd) {
    T2 t(24, 18, 1);
    t.set(kT2Density, 1.0f);
    t.set(kT2Range, 0.0f);
    auto scene = sceneFrame(24, 18, 3);
    t.render(scene);
    const auto segments = segmentsOf(*t.state().pBuilder);
    ASSERT_FALSE(segments.empty());
    const auto work = t.work();
    // The last segment drawn (the oldest) keeps its full-colour first end unless a later one
    // ... is drawn over it; the newest segment's first end is drawn first. Check the oldest.
    const Segment& s = segments.back();
    // The colour is read at the first end clamped to the frame: an x1 of 24.0 would read column
    // 23.
    const int cx = std::clamp(int(s.x1), 0, 23), cy = std::clamp(int(s.y1), 0, 17);
    const uint8_t* in = scene.data() + (size_t(cy) * 24 + size_t(cx)) * 3;
    const uint8_t* px = work.data() + (size_t(int(s.y1)) * 24 + size_t(int(s.x1))) * 3;
    EXPECT_EQ(px[0], in[0]);
    EXPECT_EQ(px[1], in[1]);
    EXPECT_EQ(px[2], in[2]);
}

TEST(Tessela2, AlphaWeightedValuesOnThirtyTwoBitFrames) {
    // Every pixel has luma 1 (byte 0 = 4) and alpha 1: value 2 with Alpha Mode 0.5, 1 otherwise.
    // Range 1/255 gives the threshold 1, so only the alpha-weighted scan takes sites.
    struct Case {
        float alphaMode;
        uint8_t alpha;
        bool sites;
    } cases[] = {{0.5f, 1, true}, {0.0f, 1, false}, {1.0f, 1, false}, {0.5f, 0, false}};
    for (const Case& c : cases) {
        T2 t(16, 12, 2);
        t.set(kT2Density, 1.0f);
        t.set(kT2Range, 1.0f / 255.0f + 1e-6f);
        t.set(kT2AlphaMode, c.alphaMode);
        std::vector<uint8_t> frame(t.frameBytes(), 0);
        for (size_t i = 0; i < frame.size(); i += 4) {
            frame[i] = 4;
            frame[i + 3] = c.alpha;
        }
        const auto out = t.render(frame);
        // Only mode 0.5 weights by alpha, doubling luma 1 to 2, which is above threshold 1, so
        // only that case builds a diagram; alpha 0 weights every value to 0.
        EXPECT_EQ(!segmentsOf(*t.state().pBuilder).empty(), c.sites) << c.alphaMode << " alpha " << int(c.alpha);
        for (size_t i = 3; i < out.size(); i += 4)
            ASSERT_EQ(out[i], c.alphaMode == 1.0f ? 255 : c.alpha) << "output alpha: kept below mode 2, opaque at 2";
    }
}

TEST(Tessela2, LineAlphaComesFromTheInputInAlphaModeOne) {
    T2 t(24, 18, 2);
    t.set(kT2Density, 1.0f);
    t.set(kT2Range, 0.0f);
    t.set(kT2AlphaMode, 0.5f);
    auto scene = sceneFrame(24, 18, 4);
    // Every input alpha is 77, so a work alpha of 77 marks a drawn line and 0 marks an untouched
    // pixel, and at least one line must be drawn.
    for (size_t i = 3; i < scene.size(); i += 4) scene[i] = 77;
    t.render(scene);
    const auto work = t.work();
    size_t lines = 0;
    for (size_t i = 3; i < work.size(); i += 4) {
        ASSERT_TRUE(work[i] == 0 || work[i] == 77) << i;
        lines += work[i] == 77;
    }
    EXPECT_GT(lines, 0u);
}

// A 24-bit frame has no alpha byte, so all three modes must give identical outputs and work
// images; each entry holds both.
TEST(Tessela2, AlphaModeChangesNothingOnTwentyFourBitFrames) {
    std::vector<std::vector<uint8_t>> outputs;
    for (float mode : {0.0f, 0.5f, 1.0f}) {
        resetCrtRand();
        T2 t(24, 18, 1);
        t.set(kT2Density, 1.0f);
        t.set(kT2Range, 0.1f);
        t.set(kT2FxAmount, 0.7f);
        t.set(kT2AlphaMode, mode);
        auto scene = sceneFrame(24, 18, 3);
        outputs.push_back(t.render(scene));
        const auto work = t.work();
        outputs.back().insert(outputs.back().end(), work.begin(), work.end());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
}

TEST(Tessela2, NotANumberParametersActAsZero) {
    std::vector<std::vector<uint8_t>> outputs;
    for (float value : {0.0f, std::nanf("")}) {
        resetCrtRand();
        T2 t(24, 18, 2);
        t.setEvery(value);
        auto scene = sceneFrame(24, 18, 4);
        for (int n = 0; n < 3; ++n) outputs.push_back(t.render(scene));
        // Three frames leave the accumulator at 0.003 in both runs, so NaN Noise adds the same
        // amount per frame as Noise 0.
        EXPECT_EQ(t.state().noiseAccumulator, 0.003f) << "Noise NaN accumulates like Noise 0";
    }
    EXPECT_EQ(outputs[0], outputs[3]);
    EXPECT_EQ(outputs[2], outputs[5]);
}

TEST(Tessela2, EmptyFormatsRunWithoutDividingByZero) {
    // Zero widths, zero heights or both must construct and run two frames, given a 4-byte buffer,
    // without dividing by zero.
    for (auto [w, h] : {std::pair{0u, 8u}, std::pair{8u, 0u}, std::pair{0u, 0u}}) {
        T2 t(w, h, 2);
        ASSERT_TRUE(t.ok());
        std::vector<uint8_t> frame(4, 0);
        EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
    }
}

TEST(Tessela2, CodesThreeFourteenAndSixteenGiveTheSameFrames) {
    std::vector<std::vector<uint8_t>> outputs;
    for (int code : {3, 14, 16}) {
        resetCrtRand();
        T2 t(32, 24, 2);
        t.set(kT2Density, 0.8f);
        t.set(kT2Range, 0.2f);
        t.set(kT2FxAmount, 0.8f);
        auto scene = sceneFrame(32, 24, 4);
        std::vector<uint8_t> out(scene.size(), 0xAB);
        for (int n = 0; n < 2; ++n) {
            // The input is copied fresh for each frame and must come back equal to the scene, so
            // processing never writes into it.
            auto in = scene;
            ASSERT_EQ(t.processWithCode(code, in, out), kPlugSuccess);
            EXPECT_EQ(in, scene);
        }
        outputs.push_back(out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
}

// Uses fixed settings with Noise 0.3, and a scene that changes each frame through its frame
// number.
std::vector<uint8_t> runSequence(uint32_t w, uint32_t h, uint32_t bitDepth, int frames) {
    resetCrtRand();
    T2 t(w, h, bitDepth);
    t.set(kT2Density, 0.9f);
    t.set(kT2Range, 0.15f);
    t.set(kT2Noise, 0.3f);
    t.set(kT2FxAmount, 0.85f);
    std::vector<uint8_t> all;
    for (int n = 0; n < frames; ++n) {
        auto out = t.render(sceneFrame(w, h, t.bytesPerPixel(), uint32_t(n)));
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(Tessela2, ThreadCountDoesNotChangeTheFrames) {
    // Compares three frames at 160 by 120 and bit depth 2 between one thread and many.
    expectSameOnOneThreadAndMany([] { return runSequence(160, 120, 2, 3); });
}

// Pins the whole pipeline from a fresh generator: set-up draws, gate table, noise jumps (Noise 0.3
// jumps every second frame), the threshold scan, the diagram, the line colours and blends, and the
// mix, over four frames of a changing scene, 32- and 24-bit.
TEST(Tessela2, GoldenFrames) {
    // Both runs are 48 by 36 over four frames; bit depth 2 is the 32-bit run and bit depth 1 the
    // 24-bit run.
    EXPECT_EQ(frameHash(runSequence(48, 36, 2, 4)), 14511863945479991501ull);
    EXPECT_EQ(frameHash(runSequence(48, 36, 1, 4)), 14965458633152655873ull);
}

}  // namespace
}  // namespace zor::test
