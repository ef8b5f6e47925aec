// The random gates: table entries, scan starts, the pre-fill's draws and the noise accumulator.
#include <gtest/gtest.h>

#include <vector>

#include "effects/voronoi/random_gate.h"
#include "host/crt_rand.h"

namespace zor::voronoi {
namespace {

// Draws from a fresh generator until the next draw would be 32767; returns how many were drawn.
int advanceToMaximumDraw() {
    // Reads up to two million draws from a fresh generator to find the first 32767; index stays -1
    // if none appears.
    resetCrtRand();
    std::vector<int> sequence;
    for (int i = 0; i < 2000000; ++i) sequence.push_back(crtRand());
    int index = -1;
    for (int i = 0; i < int(sequence.size()); ++i) {
        if (sequence[size_t(i)] == kCrtRandMax) {
            index = i;
            break;
        }
    }
    // Resetting and replaying index draws leaves the maximum as the very next crtRand() result.
    resetCrtRand();
    for (int i = 0; i < index; ++i) crtRand();
    return index;
}

TEST(RandomGate, TableEntriesScaleEachDrawTo0Through255) {
    resetCrtRand();
    uint8_t table[6];
    fillRandomTable(table, 6);
    // Draws 41, 18467, 6334, 26500, 19169, 15724: (r * 255) / 32767.
    const uint8_t expected[] = {0, 143, 49, 206, 149, 122};
    // Integer division throughout, e.g. 18467 * 255 = 4709085, and 4709085 / 32767 = 143.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table[i], expected[i]) << i;
}

TEST(RandomGate, OnlyTheLargestDrawGivesEntry255AndStartZero) {
    const int index = advanceToMaximumDraw();
    ASSERT_GE(index, 0);
    uint8_t entry = 0;
    // Only r = 32767 reaches 255: for r = 32766, 32766 * 255 / 32767 is 254.99 and truncates to
    // 254.
    fillRandomTable(&entry, 1);
    EXPECT_EQ(entry, 255);
    advanceToMaximumDraw();
    // The maximum draw scales to exactly the range, and the start comes back as 0 rather than the
    // range itself.
    EXPECT_EQ(drawRandomStart(65536), 0);
    advanceToMaximumDraw();
    EXPECT_EQ(drawRandomStart(32768), 0);
}

TEST(RandomGate, StartScalesOneDrawToTheTableRange) {
    struct Case {
        int32_t range;
        int32_t expected;  // from the first draw, 41
    } cases[] = {{65536, (41 * 65536) / 32767}, {32768, (41 * 32768) / 32767}};
    for (const Case& c : cases) {
        resetCrtRand();
        EXPECT_EQ(drawRandomStart(c.range), c.expected) << c.range;
        EXPECT_EQ(crtRand(), 18467) << "one draw per start";
    }
}

TEST(RandomGate, PrefillTakesXThenYFromEachPairOfDraws) {
    resetCrtRand();
    float x[3], y[3];
    // Three entries over a 7 x 5 area: x is a draw % width and y the next draw % height.
    prefillSites(x, y, 3, 7, 5);
    // Draws 41, 18467, 6334, 26500, 19169, 15724.
    EXPECT_EQ(x[0], float(41 % 7));
    EXPECT_EQ(y[0], float(18467 % 5));
    EXPECT_EQ(x[1], float(6334 % 7));
    EXPECT_EQ(y[1], float(26500 % 5));
    EXPECT_EQ(x[2], float(19169 % 7));
    EXPECT_EQ(y[2], float(15724 % 5));
    // 11478 is the seventh draw, so the pre-fill consumed exactly six.
    EXPECT_EQ(crtRand(), 11478);
}

TEST(RandomGate, PrefillOfAnEmptyFormatStillDrawsTwoValuesPerEntry) {
    for (auto [w, h] : {std::pair{0u, 5u}, std::pair{5u, 0u}, std::pair{0u, 0u}}) {
        resetCrtRand();
        float x[2] = {9, 9}, y[2] = {9, 9};
        // A zero width or height gives no modulo to take, yet each entry still uses two draws, and
        // the expected coordinate on the empty side is 0.
        prefillSites(x, y, 2, w, h);
        // 19169 is the fifth draw, following 2 entries of 2 draws each.
        EXPECT_EQ(crtRand(), 19169) << w << "x" << h;
        EXPECT_EQ(x[0], w ? float(41 % w) : 0.0f);
        EXPECT_EQ(y[1], h ? float(26500 % h) : 0.0f);
    }
}

TEST(RandomGate, NoiseJumpsEveryFewFramesBySetting) {
    struct Case {
        float noise;
        int period;  // the start jumps on every period-th frame
    } cases[] = {{0.2f, 3}, {0.0f, 1001}, {0.5f, 1}, {1.0f, 1}, {0.3f, 2}, {0.1f, 5}};
    for (const Case& c : cases) {
        float accumulator = 0.0f;
        std::vector<int> jumps;
        for (int frame = 1; frame <= 3 * c.period; ++frame)
            if (advanceNoise(accumulator, c.noise)) jumps.push_back(frame);
        // Each frame adds noise * 2 + 0.001: noise 0.2 adds 0.401 and first passes 1 on frame 3,
        // 0.1 adds 0.201 and passes on frame 5, while noise 0 adds only 0.001 and the float sum
        // first reaches 1 on frame 1001.
        EXPECT_EQ(jumps, (std::vector<int>{c.period, 2 * c.period, 3 * c.period})) << c.noise;
    }
}

TEST(RandomGate, NoiseAccumulatorKeepsTheSumUntilItReachesOne) {
    float accumulator = 0.1f;
    EXPECT_FALSE(advanceNoise(accumulator, 0.2f));
    EXPECT_EQ(accumulator, (0.2f * 2.0f + 0.001f) + 0.1f);
    // From 0.1 the sum becomes 0.501, then 0.902, both below 1; the third add reaches 1.303,
    // returns true and resets the accumulator to 0 without keeping the remainder.
    EXPECT_FALSE(advanceNoise(accumulator, 0.2f));
    EXPECT_TRUE(advanceNoise(accumulator, 0.2f));
    EXPECT_EQ(accumulator, 0.0f);
}

}  // namespace
}  // namespace zor::voronoi
