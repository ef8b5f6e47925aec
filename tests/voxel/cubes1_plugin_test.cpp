// ZorCubes1 end to end through its dispatcher: parameters to walk direction, the work image that
// persists between frames, alpha modes, the FX Amount mix and the frames that draw nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plugins/ZorCubes1/plugin.h"
#include "tests/support/in_process_instance.h"
#include "tests/support/thread_limit.h"
#include "tests/voxel/voxel_test_support.h"

namespace zor::voxel::test {
namespace {

// Voxel Height values whose frame integer is exactly +16 and -16: bars (luma * 16) >> 8.
constexpr float kHeight16Up = 0.54296875f;    // (x - 0.5) * 384 = 16.5
constexpr float kHeight16Down = 0.45703125f;  // (x - 0.5) * 384 = -16.5

using Cubes1Instance = zor::test::Instance<Cubes1>;

// A one-column frame of grey pixels given by memory rows.
std::vector<uint8_t> greyColumn(std::initializer_list<int> memoryRows, uint32_t bpp = 3) {
    std::vector<uint8_t> frame;
    for (int v : memoryRows)
        for (uint32_t b = 0; b < bpp; ++b) frame.push_back(b == 3 ? uint8_t(0x40) : uint8_t(v));
    return frame;
}

// The worked column through code 3 on a fresh instance: FX Amount 1 puts the effect image itself in
// the output, and the far-edge row, when no bar reaches it, shows the zeros of a new work image.
TEST(Cubes1Plugin, WalkDirectionFromOrientationVoxelHeightAndDirection) {
    struct Case {
        std::string name;
        uint32_t orientation;
        float voxelHeight, direction;
        std::vector<uint8_t> input, expected;
    };
    const std::vector<uint8_t> bottomStart = greyColumn({0, 0, 0, 0, 80, 40, 80, 0});
    const std::vector<uint8_t> bottomResult = greyColumn({0, 60, 60, 80, 60, 40, 20, 0});
    const std::vector<uint8_t> topStart = greyColumn({0, 80, 40, 80, 0, 0, 0, 0});
    const std::vector<uint8_t> topResult = greyColumn({0, 0, 20, 40, 60, 80, 60, 60});
    const Case cases[] = {
        {"unflipped walk", 1, kHeight16Up, 0.0f, bottomStart, bottomResult},
        {"orientation 2 flips", 2, kHeight16Up, 0.0f, topStart, topResult},
        {"Direction above 0.5 flips", 1, kHeight16Up, 0.7f, topStart, topResult},
        {"Voxel Height below 0.5 flips", 1, kHeight16Down, 0.0f, topStart, topResult},
        {"orientation 2 and Direction cancel", 2, kHeight16Up, 0.7f, bottomStart, bottomResult},
        {"three toggles flip", 2, kHeight16Down, 0.7f, topStart, topResult},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cubes1Instance cubes(1, 8, 1, c.orientation);
        ASSERT_TRUE(cubes.ok());
        cubes.set(kVoxelHeight, c.voxelHeight);
        cubes.set(kVoxelDirection, c.direction);
        std::vector<uint8_t> frame = c.input;
        ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(frame, c.expected);
        EXPECT_EQ(cubes.work(), c.expected);
    }
}

// The far-edge row of a column that no bar reaches keeps what an earlier frame drew there.
TEST(Cubes1Plugin, FarEdgeRowPersistsAcrossFrames) {
    const uint32_t h = 8;
    Cubes1Instance cubes(2, h, 2);
    ASSERT_TRUE(cubes.ok());
    cubes.set(kVoxelHeight, kHeight16Up);
    // Per frame: the two columns' input by counted row (memory row 7 first) and the expected output.
    struct Frame { std::vector<int> column0, column1, expected0, expected1; };
    const Frame frames[] = {
        // Grey 200 (bar 12) from the start row reaches the far edge in both columns.
        {{200, 200, 200, 200, 200, 200, 200, 200}, {200, 200, 200, 200, 200, 200, 200, 200},
         {200, 200, 200, 200, 200, 200, 200, 200}, {200, 200, 200, 200, 200, 200, 200, 200}},
        // Column 0 stops short of it and keeps frame 1's 200 there; column 1 reaches it again.
        {{0, 80, 40, 80, 0, 0, 0, 0}, {0, 200, 0, 0, 0, 0, 0, 0},
         {0, 20, 40, 60, 80, 60, 60, 200}, {0, 16, 33, 49, 66, 83, 99, 116}},
        // Flat black in both: a copy of the input, the far-edge rows keep frame 2's values.
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 200}, {0, 0, 0, 0, 0, 0, 0, 116}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        std::vector<uint8_t> frame(size_t(2) * h * 4), expected(frame.size());
        for (uint32_t c = 0; c < h; ++c) {
            const size_t row = size_t(h - 1 - c) * 2 * 4;
            for (uint32_t b = 0; b < 3; ++b) {
                frame[row + b] = uint8_t(f.column0[c]);
                frame[row + 4 + b] = uint8_t(f.column1[c]);
                expected[row + b] = uint8_t(f.expected0[c]);
                expected[row + 4 + b] = uint8_t(f.expected1[c]);
            }
            frame[row + 3] = expected[row + 3] = uint8_t(c);
            frame[row + 7] = expected[row + 7] = uint8_t(100 + c);
        }
        ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(frame, expected);
    }
}

// Byte 3 of a 32-bit output: the input's alpha unless Alpha Mode reaches index 2, which makes the
// output opaque. FX Amount 0 gives back the input in bytes 0 to 2.
TEST(Cubes1Plugin, AlphaModeAndFxAmountInTheOutput) {
    struct Case { const char* name; uint32_t bitDepth; float alphaMode, fxAmount; bool opaque, inputColour; };
    const Case cases[] = {
        {"Alpha Mode 0 keeps alpha", 2, 0.0f, 1.0f, false, false},
        {"Alpha Mode 0.5 keeps alpha", 2, 0.5f, 1.0f, false, false},
        {"Alpha Mode 1 makes it opaque", 2, 1.0f, 1.0f, true, false},
        {"FX Amount 0, 32-bit", 2, 0.0f, 0.0f, false, true},
        {"FX Amount 0, 32-bit, opaque", 2, 1.0f, 0.0f, true, true},
        {"FX Amount 0, 24-bit", 1, 0.0f, 0.0f, false, true},
    };
    const uint32_t w = 9, h = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t bpp = c.bitDepth == 2 ? 4 : 3;
        Cubes1Instance cubes(w, h, c.bitDepth);
        ASSERT_TRUE(cubes.ok());
        cubes.set(kVoxelAlphaMode, c.alphaMode);
        cubes.set(kVoxelFxAmount, c.fxAmount);
        const std::vector<uint8_t> input = randomFrame(size_t(w) * h * bpp, 3);
        std::vector<uint8_t> frame = input;
        ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
        const std::vector<uint8_t> work = cubes.work();
        for (size_t i = 0; i < frame.size(); ++i) {
            if (bpp == 4 && i % 4 == 3) {
                ASSERT_EQ(frame[i], c.opaque ? 255 : input[i]) << "byte " << i;
            } else {
                ASSERT_EQ(frame[i], c.inputColour ? input[i] : work[i]) << "byte " << i;
            }
        }
    }
}

// FX Amount 0.5 is amount 127: flat bars copy the input into the work image but for the far-edge
// row, still zero on a new instance, where white mixes to (128 * 255 + 127) / 255 = 128.
TEST(Cubes1Plugin, FxAmountHalfIsAmount127) {
    const uint32_t w = 3, h = 4;
    Cubes1Instance cubes(w, h, 2);
    ASSERT_TRUE(cubes.ok());
    cubes.set(kVoxelHeight, 0.5f);
    cubes.set(kVoxelFxAmount, 0.5f);
    std::vector<uint8_t> frame(size_t(w) * h * 4, 255);
    ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
    for (size_t i = 0; i < frame.size(); ++i) {
        const bool farEdge = i < size_t(w) * 4;
        const bool alpha = i % 4 == 3;
        EXPECT_EQ(int(frame[i]), farEdge && !alpha ? 128 : 255) << "byte " << i;
    }
}

// A one-row frame draws nothing: the work image keeps its zeros, the mix still runs.
TEST(Cubes1Plugin, OneRowFrameMixesAnUntouchedWorkImage) {
    for (uint32_t bitDepth : {1u, 2u}) {
        const uint32_t bpp = bitDepth == 2 ? 4 : 3, w = 6;
        Cubes1Instance cubes(w, 1, bitDepth);
        ASSERT_TRUE(cubes.ok());
        const std::vector<uint8_t> input = randomFrame(size_t(w) * bpp, 8);
        std::vector<uint8_t> frame = input;
        ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(cubes.work(), std::vector<uint8_t>(input.size(), 0));
        for (size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(frame[i], bpp == 4 && i % 4 == 3 ? input[i] : 0);
    }
}

// NaN values pass the clamp: a NaN Voxel Height gives flat bars with no toggle, a NaN Direction
// toggles nothing, NaN Alpha Mode is index 0 and NaN FX Amount is amount 0.
TEST(Cubes1Plugin, NaNParametersGiveADefinedFrame) {
    const uint32_t w = 5, h = 4;
    Cubes1Instance cubes(w, h, 2);
    ASSERT_TRUE(cubes.ok());
    cubes.setEvery(std::numeric_limits<float>::quiet_NaN());
    const std::vector<uint8_t> input = randomFrame(size_t(w) * h * 4, 13);
    std::vector<uint8_t> frame = input;
    ASSERT_EQ(cubes.processFrame(frame), kPlugSuccess);
    EXPECT_EQ(frame, input);
    // Flat bars, unflipped walk: counted rows 0 to h - 2 (memory rows 1 to 3) are a copy of the
    // input colours; the far-edge row (memory row 0) keeps its zeros.
    const std::vector<uint8_t> work = cubes.work();
    for (size_t i = 0; i < work.size(); ++i) {
        if (i % 4 == 3) continue;
        EXPECT_EQ(work[i], i < size_t(w) * 4 ? 0 : input[i]) << "byte " << i;
    }
}

// A host's record that does not match the instance's format is refused before anything is drawn.
TEST(Cubes1Plugin, MismatchedHostRecordIsRefused) {
    struct Case { const char* name; uint32_t w, h, bpp; };
    const Case cases[] = {{"2-byte pixels", 4, 3, 2}, {"wider", 5, 3, 4}, {"shorter", 4, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cubes1Instance cubes(4, 3, 2);
        ASSERT_TRUE(cubes.ok());
        std::vector<uint8_t> in = randomFrame(size_t(c.w) * c.h * c.bpp, 2), out(in.size(), 0x55);
        FrameSlot inSlot{kSlotPixels, c.bpp, in.data(), c.w, c.h, nullptr, 0, 0};
        FrameSlot outSlot{kSlotPixels, c.bpp, out.data(), c.w, c.h, nullptr, 0, 0};
        MultiFrameData record{};
        record.nInputs = record.nOutputs = 1;
        record.apInputs[0] = &inSlot;
        record.apOutputs[0] = &outSlot;
        EXPECT_EQ(cubes.call(kProcessFrameMulti, plugPointer(&record)).ivalue, kPlugFail);
        EXPECT_EQ(out, std::vector<uint8_t>(in.size(), 0x55));
        EXPECT_EQ(cubes.work(), std::vector<uint8_t>(size_t(4) * 3 * 4, 0));
    }
}

TEST(Cubes1Plugin, OneThreadAndManyGiveIdenticalFrames) {
    const uint32_t w = 211, h = 53;
    for (uint32_t bitDepth : {1u, 2u}) {
        const uint32_t bpp = bitDepth == 2 ? 4 : 3;
        const std::vector<uint8_t> input = randomFrame(size_t(w) * h * bpp, 31);
        std::vector<uint8_t> results[2];
        for (int run = 0; run < 2; ++run) {
            zor::test::ThreadLimit limit(run == 0 ? 1 : 8);
            Cubes1Instance cubes(w, h, bitDepth);
            ASSERT_TRUE(cubes.ok());
            cubes.set(kVoxelHeight, 1.0f);
            cubes.set(kVoxelAlphaMode, 0.5f);
            cubes.set(kVoxelFxAmount, 0.7f);
            results[run] = input;
            ASSERT_EQ(cubes.processFrame(results[run]), kPlugSuccess);
            const std::vector<uint8_t> work = cubes.work();
            results[run].insert(results[run].end(), work.begin(), work.end());
        }
        EXPECT_EQ(results[0], results[1]) << "bpp " << bpp;
    }
}

}  // namespace
}  // namespace zor::voxel::test
