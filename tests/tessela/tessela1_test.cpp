// ZorTessela1 end to end: defaults, the spawn window and rotation direction, counts, the cleared
// output and glow drawing rules, the centred builder box, and golden frames.
#include <gtest/gtest.h>


#include <numbers>

#include "host/crt_rand.h"
#include "tests/tessela/tessela_test_support.h"

namespace zor::test {
namespace {

using T1 = Instance<Tessela1>;
using voronoi::kT1DrawSwitch;
using voronoi::kT1NumGravityCentres;
using voronoi::kT1NumParticles;

double degrees(float radians) { return radians * 180.0 / std::numbers::pi; }

// After a reset, the first draw that follows construction must still be the generator's first
// value, so building the instance uses no draw. All 400 particle slots and 128 centre slots exist
// and are zeroed, and nothing has spawned yet.
TEST(Tessela1, SetUpAllocatesFullCapacityAndDrawsNothing) {
    resetCrtRand();
    T1 t(32, 24, 2);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(crtRand(), 41) << "set-up draws no random value";
    const auto& c = t.state().cloud;
    EXPECT_FALSE(c.fSpawned);
    EXPECT_EQ(c.nParticles, 400);
    EXPECT_EQ(c.nCentres, 128);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(c.pParticlePos[i].x, 0.0f);
    for (int j = 0; j < 128; ++j) ASSERT_EQ(c.pCentres[j].z, 0.0f);
    EXPECT_NE(t.state().pBuilder, nullptr);
}

// The first render spawns with the default counts of 100 particles and 77 centres, and the default
// Draw Switch of 0 flips the sign of each rotation step.
TEST(Tessela1, DefaultsOnTheFirstFrame) {
    T1 t(64, 48, 2);
    std::vector<uint8_t> frame(t.frameBytes(), 0x5A);
    t.render(frame);
    const auto& c = t.state().cloud;
    EXPECT_TRUE(c.fSpawned);
    EXPECT_EQ(c.nParticles, 100);
    EXPECT_EQ(c.nCentres, 77);
    // "Draw Switch!" 0 is below 0.5: +0.4, -0.2 and +0.2 degrees negated.
    EXPECT_NEAR(degrees(c.aRotation[0]), -0.4, 1e-6);
    EXPECT_NEAR(degrees(c.aRotation[1]), 0.2, 1e-6);
    EXPECT_NEAR(degrees(c.aRotation[2]), -0.2, 1e-6);
}

// Frames draw 3 values per particle and 3 per centre when they spawn, none when they step.
int drawsOfOneFrame(T1& t, std::vector<uint8_t>& frame) {
    // Records the first 5000 values of a fresh generator, resets it, runs one frame, then finds
    // where the next draw sits in that record. That position is the number of draws the frame
    // used; the first match is taken, and -1 means none of the 5000 matched.
    resetCrtRand();
    std::vector<int> sequence(5000);
    for (int& v : sequence) v = crtRand();
    resetCrtRand();
    EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
    const int next = crtRand();
    for (int i = 0; i < 5000; ++i)
        if (sequence[size_t(i)] == next) return i;
    return -1;
}

TEST(Tessela1, SpawnWindowAndRotationDirection) {
    struct Case {
        float drawSwitch;
        bool spawns;
        float xSign;  // sign of the x rotation for Angle X Step 0.7
    } cases[] = {
        {0.475f, true, -1}, {0.5f, true, 1}, {0.525f, true, 1}, {0.474f, false, -1}, {0.526f, false, 1},
        {0.0f, false, -1}, {1.0f, false, 1},
    };
    // Spawning happens for Draw Switch 0.475 to 0.525 inclusive, on both frames inside that
    // window, and each spawn draws 3 * (100 + 77) = 531 values. The x rotation is negative below
    // 0.5 and positive from 0.5 up.
    for (const Case& c : cases) {
        T1 t(32, 24, 2);
        std::vector<uint8_t> frame(t.frameBytes());
        EXPECT_EQ(drawsOfOneFrame(t, frame), 3 * (100 + 77)) << "the first frame always spawns";
        t.set(kT1DrawSwitch, c.drawSwitch);
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(drawsOfOneFrame(t, frame), c.spawns ? 3 * (100 + 77) : 0) << c.drawSwitch;
        EXPECT_GT(t.state().cloud.aRotation[0] * c.xSign, 0.0f) << c.drawSwitch;
    }
}

// New counts are read only when a frame spawns. The second frame keeps 100 particles, and the
// third, at Draw Switch 0.5, takes the new counts: 1.0 gives 400 and 128, 0 gives 1 and 1, and
// 0.25 and 0.6 give 100 and 77.
TEST(Tessela1, CountsChangeOnlyAtASpawn) {
    struct Case {
        float particles, centres;
        int32_t nParticles, nCentres;
    } cases[] = {{1.0f, 1.0f, 400, 128}, {0.0f, 0.0f, 1, 1}, {0.25f, 0.6f, 100, 77}};
    for (const Case& c : cases) {
        T1 t(40, 30, 1);
        std::vector<uint8_t> frame(t.frameBytes());
        t.processFrame(frame);
        t.set(kT1NumParticles, c.particles);
        t.set(kT1NumGravityCentres, c.centres);
        t.processFrame(frame);
        EXPECT_EQ(t.state().cloud.nParticles, 100) << "no spawn yet";
        t.set(kT1DrawSwitch, 0.5f);
        t.processFrame(frame);
        EXPECT_EQ(t.state().cloud.nParticles, c.nParticles);
        EXPECT_EQ(t.state().cloud.nCentres, c.nCentres);
    }
}

// Every byte starts at 0xC3, so an all-zero frame afterwards shows that one particle yields no
// segments and a fully cleared output, at both bit depths.
TEST(Tessela1, OneParticleGivesAClearedFrame) {
    for (uint32_t bitDepth : {1u, 2u}) {
        T1 t(32, 24, bitDepth);
        t.set(kT1NumParticles, 0.0f);
        std::vector<uint8_t> frame(t.frameBytes(), 0xC3);
        t.processFrame(frame);
        EXPECT_EQ(t.state().cloud.nParticles, 1);
        EXPECT_TRUE(segmentsOf(*t.state().pBuilder).empty());
        EXPECT_TRUE(allZero(frame));
    }
}

TEST(Tessela1, OutputIsGlowInByteZeroWithThreeQuartersInBytesOneAndTwo) {
    for (uint32_t bitDepth : {1u, 2u}) {
        T1 t(96, 72, bitDepth);
        const uint32_t b = t.bytesPerPixel();
        std::vector<uint8_t> frame(t.frameBytes(), 0x77);
        for (int n = 0; n < 5; ++n) t.processFrame(frame);
        size_t lit = 0;
        for (size_t i = 0; i < frame.size(); i += b) {
            const uint8_t b0 = frame[i];
            // Bytes 1 and 2 are three quarters of byte 0, built from two shifts: a byte 0 of 200
            // gives 100 + 50 = 150. On 4-byte frames alpha is 0 or 255, and it is 255 wherever
            // byte 0 is lit.
            ASSERT_EQ(frame[i + 1], uint8_t((b0 >> 1) + (b0 >> 2))) << i;
            ASSERT_EQ(frame[i + 2], frame[i + 1]);
            if (b == 4) {
                ASSERT_TRUE(frame[i + 3] == 0 || frame[i + 3] == 255);
                if (b0 != 0) {
                    ASSERT_EQ(frame[i + 3], 255);
                }
            }
            lit += b0 != 0;
        }
        EXPECT_GT(lit, 0u) << bitDepth;
        // Dots never touch the outermost rows with their centres; their cut edges may.
    }
}

// Inputs of all 0x00 and all 0xFF, run from the same seed, must give identical outputs and must be
// left unchanged, so no input byte affects the output.
TEST(Tessela1, TheInputIsNeverReadOrChanged) {
    std::vector<std::vector<uint8_t>> outputs;
    for (uint8_t fill : {0x00, 0xFF}) {
        resetCrtRand();
        T1 t(48, 36, 2);
        std::vector<uint8_t> input(t.frameBytes(), fill), output(t.frameBytes(), 0xAB);
        for (int n = 0; n < 3; ++n) ASSERT_EQ(t.processFrameCopy(input, output), kPlugSuccess);
        EXPECT_TRUE(std::all_of(input.begin(), input.end(), [fill](uint8_t v) { return v == fill; }));
        outputs.push_back(output);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// A 60 by 40 frame clips segments to the box from -30 to 30 and -20 to 20. The negative flag shows
// the box is centred on the origin rather than starting at 0.
TEST(Tessela1, SegmentsAreClippedToTheCentredBox) {
    T1 t(60, 40, 2);
    t.set(kT1NumParticles, 1.0f);
    std::vector<uint8_t> frame(t.frameBytes());
    bool negative = false;
    for (int n = 0; n < 20; ++n) {
        t.processFrame(frame);
        const auto segments = segmentsOf(*t.state().pBuilder);
        ASSERT_FALSE(segments.empty());
        for (const Segment& s : segments) {
            for (float x : {s.x1, s.x2}) {
                ASSERT_GE(x, -30.0f);
                ASSERT_LE(x, 30.0f);
                negative |= x < 0.0f;
            }
            for (float y : {s.y1, s.y2}) {
                ASSERT_GE(y, -20.0f);
                ASSERT_LE(y, 20.0f);
            }
        }
    }
    EXPECT_TRUE(negative);
    // Down to one particle at the next spawn: the previous segments are gone.
    t.set(kT1NumParticles, 0.0f);
    t.set(kT1DrawSwitch, 0.5f);
    t.processFrame(frame);
    EXPECT_TRUE(segmentsOf(*t.state().pBuilder).empty());
}

// Each run keeps three frames, so outputs 0 and 3 compare the first frames of the zero and NaN
// runs, and outputs 2 and 5 compare their third frames.
TEST(Tessela1, NotANumberParametersActAsZero) {
    std::vector<std::vector<uint8_t>> outputs;
    for (float value : {0.0f, std::nanf("")}) {
        resetCrtRand();
        T1 t(48, 36, 2);
        t.setEvery(value);
        std::vector<uint8_t> frame(t.frameBytes());
        for (int n = 0; n < 3; ++n) outputs.push_back(t.render(frame));
    }
    EXPECT_EQ(outputs[0], outputs[3]);
    EXPECT_EQ(outputs[2], outputs[5]);
}

TEST(Tessela1, EmptyFormatsRun) {
    // Zero widths, zero heights or both, and a single pixel, must each construct and run two
    // frames in a row, given a 4-byte buffer.
    for (auto [w, h] : {std::pair{0u, 8u}, std::pair{8u, 0u}, std::pair{0u, 0u}, std::pair{1u, 1u}}) {
        T1 t(w, h, 2);
        ASSERT_TRUE(t.ok());
        std::vector<uint8_t> frame(4, 0);
        EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(t.processFrame(frame), kPlugSuccess);
    }
}

TEST(Tessela1, CodesThreeFourteenAndSixteenGiveTheSameFrames) {
    std::vector<std::vector<uint8_t>> outputs;
    // Codes 3, 14 and 16 each get separate in and out buffers and must give identical outputs
    // after three frames from the same seed.
    for (int code : {3, 14, 16}) {
        resetCrtRand();
        T1 t(40, 30, 1);
        std::vector<uint8_t> in(t.frameBytes(), 9), out(t.frameBytes(), 0xAB);
        for (int n = 0; n < 3; ++n) ASSERT_EQ(t.processWithCode(code, in, out), kPlugSuccess);
        outputs.push_back(out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
}

// Resets the generator, sets only the particle count, and joins every rendered frame into one
// buffer, so a single hash or comparison covers the whole sequence.
std::vector<uint8_t> runSequence(uint32_t w, uint32_t h, uint32_t bitDepth, int frames, float particles) {
    resetCrtRand();
    T1 t(w, h, bitDepth);
    t.set(kT1NumParticles, particles);
    std::vector<uint8_t> all;
    std::vector<uint8_t> frame(t.frameBytes());
    for (int n = 0; n < frames; ++n) {
        auto out = t.render(frame);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(Tessela1, ThreadCountDoesNotChangeTheFrames) {
    // Compares four frames at 160 by 120 and bit depth 2 between one thread and many.
    expectSameOnOneThreadAndMany([] { return runSequence(160, 120, 2, 4, 0.5f); });
}

// Pins the whole pipeline from a fresh generator: the spawn's draws, the gravity steps, the
// accumulated rotation and projection, the diagram in the centred box and the glow dots with
// their sprite walk and border rules, over five frames, 32- and 24-bit.
TEST(Tessela1, GoldenFrames) {
    // Both runs are 64 by 48, over five frames, at particle count 0.25; bit depth 2 gives the
    // 32-bit run and bit depth 1 the 24-bit run.
    EXPECT_EQ(frameHash(runSequence(64, 48, 2, 5, 0.25f)), 5150964104222925999ull);
    EXPECT_EQ(frameHash(runSequence(64, 48, 1, 5, 0.25f)), 9093440076216076623ull);
}

}  // namespace
}  // namespace zor::test
