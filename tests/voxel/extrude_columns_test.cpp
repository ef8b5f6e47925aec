// The column renderer: exact bytes of single columns in both walks, what is and is not drawn, and
// the blocked parallel walk against the plain one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "effects/voxel/extrude_columns.h"
#include "tests/voxel/voxel_test_support.h"
#include "tests/support/each_isa.h"
#include "tests/support/thread_limit.h"

namespace zor::voxel::test {
namespace {

constexpr uint8_t kSentinel = 0xA5;

// One column, input given by counted rows, expected work image by counted rows (nullopt: the row
// keeps what the work image held).
struct ColumnCase {
    std::string name;
    uint32_t bpp;
    bool fFlip;
    int32_t nVoxelHeight;
    int32_t alphaIndex;
    std::vector<Pixel> input;
    std::vector<std::optional<Pixel>> expected;
};

std::vector<std::optional<Pixel>> greys(std::initializer_list<int> values) {
    std::vector<std::optional<Pixel>> out;
    for (int v : values) out.push_back(v < 0 ? std::nullopt : std::optional<Pixel>(grey(uint8_t(v))));
    return out;
}

std::vector<Pixel> greyInput(std::initializer_list<int> values) {
    std::vector<Pixel> out;
    for (int v : values) out.push_back(grey(uint8_t(v)));
    return out;
}

// Worked column: 0, 80, 40, 80, 0, 0, 0, 0 from the start row, bars (luma * 16) >> 8.
const std::initializer_list<int> kWorkedColumn = {0, 80, 40, 80, 0, 0, 0, 0};

// The worked column with alpha bytes 11, 22, ..., 88 and the given expected alphas (-1: kept).
ColumnCase alphaCase(std::string name, int32_t alphaIndex, std::initializer_list<int> alphas) {
    ColumnCase c{
        std::move(name), 4, false, 16, alphaIndex, greyInput(kWorkedColumn), greys({0, 20, 40, 60, 80, 60, 60, -1})};
    for (size_t i = 0; i < c.input.size(); ++i) c.input[i][3] = uint8_t(11 * (i + 1));
    size_t i = 0;
    for (int a : alphas) {
        if (a >= 0) (*c.expected[i])[3] = uint8_t(a);
        ++i;
    }
    return c;
}

std::vector<ColumnCase> columnCases() {
    std::vector<ColumnCase> cases = {
        // Step 2 starts its ramp from the plain byte 40 that the hidden step left, not 40 * 256
        // (which would give 70, 70 in counted rows 5 and 6).
        {"worked column, unflipped walk", 3, false, 16, 0, greyInput(kWorkedColumn),
         greys({0, 20, 40, 60, 80, 60, 60, -1})},
        // Mirrored in memory and walked from row 0: one row farther from the start row, and the
        // last bar reaches the far edge, so every row is drawn.
        {"worked column, flipped walk", 3, true, 16, 0, greyInput(kWorkedColumn),
         greys({0, 0, 20, 40, 60, 80, 60, 60})},
        // A ramp that falls by about 45.7 per row ends below zero: stored as the low byte of -1.
        {"no clamping",
         3,
         false,
         159,
         0,
         {Pixel{0, 0, 137, 0}, Pixel{3, 9, 0, 0}, grey(0), grey(0), grey(0)},
         {Pixel{0, 0, 137, 0}, Pixel{0, 2, 91, 0}, Pixel{1, 5, 45, 0}, Pixel{2, 8, 255, 0}, std::nullopt}},
        // Bar 1 with a visible count of 2: the full difference, so the ramp pixel is exactly the new
        // colour (a scaled step, 65536 * 51200, would overflow). The next step's top equals the
        // silhouette, which is a hidden step: the far-edge row stays untouched.
        {"bar of height 1, then top at the silhouette",
         3,
         false,
         16,
         0,
         {grey(0), Pixel{0, 0, 200, 0}, grey(0)},
         {grey(0), Pixel{0, 0, 200, 0}, std::nullopt}},
        // Step 1 (grey 20, bar 1) tops out at the silhouette: hidden, and the next ramp starts from
        // its plain byte 20.
        {"hidden step at the silhouette feeds the next ramp", 3, false, 16, 0, greyInput({0, 40, 20, 40, 0}),
         greys({0, 20, 40, 20, 20})},
        // Bars of 148 rows in a column of 4: only the rows inside the frame are drawn.
        {"bar beyond the far edge, unflipped walk", 3, false, 192, 0, greyInput({0, 200, 200, 200}),
         greys({0, 1, 2, 4})},
        {"bar beyond the far edge, flipped walk",
         4,
         true,
         192,
         2,
         greyInput({0, 200, 200, 200}),
         {Pixel{0, 0, 0, 255}, Pixel{0, 0, 0, 255}, Pixel{1, 1, 1, 255}, Pixel{2, 2, 2, 255}}},
        // Byte 3 under each alpha index: the source pixel's own, a fourth ramped channel, or 255.
        alphaCase("alpha index 0 copies the source pixel's byte 3", 0, {22, 22, 22, 22, 22, 44, 44, -1}),
        alphaCase("alpha index 1 ramps byte 3 like a colour", 1, {11, 13, 16, 19, 22, 22, 33, -1}),
        alphaCase("alpha index 2 writes 255", 2, {255, 255, 255, 255, 255, 255, 255, -1}),
        {"two rows, unflipped walk", 3, false, 0, 0, greyInput({9, 7}), greys({9, -1})},
        {"two rows, flipped walk", 3, true, 0, 0, greyInput({9, 7}), greys({9, -1})},
    };
    return cases;
}

TEST(ExtrudeColumns, SingleColumnsGiveExactBytes) {
    for (const ColumnCase& c : columnCases()) {
        SCOPED_TRACE(c.name);
        const uint32_t h = uint32_t(c.input.size());
        ASSERT_EQ(c.expected.size(), h);
        const std::vector<uint8_t> in = columnFrame(c.input, c.bpp, c.fFlip);
        std::vector<uint8_t> work(in.size(), kSentinel);
        extrudeColumns(in.data(), 1, h, c.bpp, c.nVoxelHeight, c.alphaIndex, c.fFlip, work.data());
        for (uint32_t row = 0; row < h; ++row) {
            const Pixel want = c.expected[row] ? *c.expected[row] : Pixel{kSentinel, kSentinel, kSentinel, kSentinel};
            const Pixel got = pixelAt(work, c.bpp, memoryRow(row, h, c.fFlip));
            for (uint32_t b = 0; b < c.bpp; ++b)
                EXPECT_EQ(int(got[b]), int(want[b])) << "counted row " << row << " byte " << b;
        }
    }
}

// Bars of height 0: the unflipped walk copies the input but for the far-edge row; the flipped walk
// moves the image one row away from the start row. Byte 3 follows the step's source pixel, which
// in the unflipped walk is the next row toward the far edge.
TEST(ExtrudeColumns, FlatBarsCopyOrShiftTheInput) {
    const uint32_t w = 5, h = 4;
    for (uint32_t bpp : {3u, 4u}) {
        for (bool fFlip : {false, true}) {
            SCOPED_TRACE("bpp " + std::to_string(bpp) + (fFlip ? " flipped" : " unflipped"));
            const std::vector<uint8_t> in = randomFrame(size_t(w) * h * bpp, 11 + bpp);
            std::vector<uint8_t> work(in.size(), kSentinel);
            const Pixel kept = pixelAt(std::vector<uint8_t>(bpp, kSentinel), bpp, 0);
            extrudeColumns(in.data(), w, h, bpp, 0, 0, fFlip, work.data());
            for (uint32_t c = 0; c < h; ++c) {
                for (uint32_t x = 0; x < w; ++x) {
                    const size_t dst = size_t(memoryRow(c, h, fFlip)) * w + x;
                    if (c == h - 1) {
                        EXPECT_EQ(pixelAt(work, bpp, dst), kept) << "far-edge row, x " << x;
                        continue;
                    }
                    const uint32_t colourRow = fFlip ? (c == 0 ? 0 : c - 1) : c;
                    const uint32_t alphaRow = fFlip ? c : c + 1;
                    const Pixel colour = pixelAt(in, bpp, size_t(memoryRow(colourRow, h, fFlip)) * w + x);
                    const Pixel alpha = pixelAt(in, bpp, size_t(memoryRow(alphaRow, h, fFlip)) * w + x);
                    const Pixel got = pixelAt(work, bpp, dst);
                    for (uint32_t b = 0; b < 3; ++b) EXPECT_EQ(got[b], colour[b]) << "row " << c << " x " << x;
                    if (bpp == 4) {
                        EXPECT_EQ(got[3], alpha[3]) << "row " << c << " x " << x;
                    }
                }
            }
        }
    }
}

TEST(ExtrudeColumns, UnsupportedFramesDrawNothing) {
    struct Case { const char* name; uint32_t w, h, bpp; };
    const Case cases[] = {
        {"one row, 3-byte", 6, 1, 3}, {"one row, 4-byte", 6, 1, 4}, {"2-byte pixels", 6, 5, 2},
        {"5-byte pixels", 6, 5, 5},   {"no rows", 6, 0, 4},         {"no columns", 0, 5, 4},
    };
    for (const Case& c : cases) {
        for (bool fFlip : {false, true}) {
            SCOPED_TRACE(c.name);
            const std::vector<uint8_t> in = randomFrame(size_t(c.w) * c.h * c.bpp + 1, 5);
            std::vector<uint8_t> work(in.size(), kSentinel);
            extrudeColumns(in.data(), c.w, c.h, c.bpp, 192, 2, fFlip, work.data());
            EXPECT_EQ(work, std::vector<uint8_t>(in.size(), kSentinel));
        }
    }
}

// Every write lies inside the work image and every drawn pixel gets exactly its own bytes: guard
// bytes on both sides stay as they were, whatever the walk, pixel size and bar heights.
TEST(ExtrudeColumns, WritesStayInsideTheWorkImage) {
    const uint32_t w = 19, h = 7;
    const size_t guard = 64;
    for (uint32_t bpp : {3u, 4u}) {
        for (bool fFlip : {false, true}) {
            for (int32_t height : {0, 38, 192}) {
                for (int32_t alphaIndex : {0, 1, 2}) {
                    const size_t bytes = size_t(w) * h * bpp;
                    const std::vector<uint8_t> in = randomFrame(bytes, uint32_t(height + bpp));
                    std::vector<uint8_t> buffer(bytes + 2 * guard, kSentinel);
                    extrudeColumns(in.data(), w, h, bpp, height, alphaIndex, fFlip, buffer.data() + guard);
                    for (size_t i = 0; i < guard; ++i) {
                        ASSERT_EQ(buffer[i], kSentinel);
                        ASSERT_EQ(buffer[guard + bytes + i], kSentinel);
                    }
                }
            }
        }
    }
}

// The flipped walk never reads the last memory row: changing it changes nothing.
TEST(ExtrudeColumns, FlippedWalkIgnoresTheLastMemoryRow) {
    const uint32_t w = 7, h = 6, bpp = 4;
    std::vector<uint8_t> in = randomFrame(size_t(w) * h * bpp, 21);
    std::vector<uint8_t> first(in.size(), kSentinel), second(in.size(), kSentinel);
    extrudeColumns(in.data(), w, h, bpp, 100, 1, true, first.data());
    for (size_t i = size_t(w) * (h - 1) * bpp; i < in.size(); ++i) in[i] = uint8_t(~in[i]);
    extrudeColumns(in.data(), w, h, bpp, 100, 1, true, second.data());
    EXPECT_EQ(first, second);
}

// Both walks of a block (the portable one, and the AVX2 one where the build and processor have it)
// against the plain column walk.
class BothWalks : public zor::test::EachIsa {};

// Blocks of neighbouring columns, the reciprocal table, the running ramp and the rows stored ahead
// of the silhouette give the bytes of the plain column walk, for widths on both sides of a block
// boundary and every mode; the work image starts with noise, so a far-edge row that should keep
// its contents shows any stray store.
TEST_P(BothWalks, MatchThePlainColumnWalk) {
    struct Size { uint32_t w, h; };
    const Size sizes[] = {{1, 2}, {15, 3}, {16, 2}, {16, 9}, {17, 40}, {33, 25}, {70, 200}};
    uint32_t seed = 1;
    for (const Size& s : sizes) {
        for (uint32_t bpp : {3u, 4u}) {
            for (bool fFlip : {false, true}) {
                for (int32_t height : {0, 1, 38, 159, 192}) {
                    for (int32_t alphaIndex : {0, 1, 2}) {
                        if (bpp == 3 && alphaIndex != 0) continue;  // 3-byte pixels have no alpha rule
                        const std::vector<uint8_t> in = randomFrame(size_t(s.w) * s.h * bpp, ++seed);
                        std::vector<uint8_t> got = randomFrame(in.size(), ~seed);
                        std::vector<uint8_t> want = got;
                        extrudeColumns(in.data(), s.w, s.h, bpp, height, alphaIndex, fFlip, got.data(), GetParam());
                        referenceWalk(in.data(), s.w, s.h, bpp, height, alphaIndex, fFlip, want.data());
                        ASSERT_EQ(got, want) << s.w << "x" << s.h << " bpp " << bpp << " flip " << fFlip
                                             << " height " << height << " alpha " << alphaIndex;
                    }
                }
            }
        }
    }
}

// Smooth columns (long runs of similar bars, long ramps) rather than noise.
TEST_P(BothWalks, MatchThePlainColumnWalkOnGradients) {
    const uint32_t w = 48, h = 400;
    for (uint32_t bpp : {3u, 4u}) {
        std::vector<uint8_t> in(size_t(w) * h * bpp);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                for (uint32_t b = 0; b < bpp; ++b)
                    in[(size_t(y) * w + x) * bpp + b] = uint8_t((y * (x + 1) / 7 + b * 40 + (x * y) % 13) & 0xFF);
        for (bool fFlip : {false, true}) {
            for (int32_t height : {38, 192}) {
                for (int32_t alphaIndex : {0, 1, 2}) {
                    std::vector<uint8_t> got(in.size(), kSentinel), want(in.size(), kSentinel);
                    extrudeColumns(in.data(), w, h, bpp, height, alphaIndex, fFlip, got.data(), GetParam());
                    referenceWalk(in.data(), w, h, bpp, height, alphaIndex, fFlip, want.data());
                    ASSERT_EQ(got, want) << "bpp " << bpp << " flip " << fFlip << " height " << height;
                }
            }
        }
    }
}

TEST_P(BothWalks, OneThreadAndManyGiveIdenticalBytes) {
    const uint32_t w = 203, h = 67;
    for (uint32_t bpp : {3u, 4u}) {
        for (bool fFlip : {false, true}) {
            for (int32_t alphaIndex : {0, 1, 2}) {
                const std::vector<uint8_t> in = randomFrame(size_t(w) * h * bpp, 77 + bpp);
                std::vector<uint8_t> single(in.size(), kSentinel), many(in.size(), kSentinel);
                {
                    zor::test::ThreadLimit limit(1);
                    extrudeColumns(in.data(), w, h, bpp, 120, alphaIndex, fFlip, single.data(), GetParam());
                }
                {
                    zor::test::ThreadLimit limit(8);
                    extrudeColumns(in.data(), w, h, bpp, 120, alphaIndex, fFlip, many.data(), GetParam());
                }
                EXPECT_EQ(single, many) << "bpp " << bpp << " flip " << fFlip << " alpha " << alphaIndex;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, BothWalks, zor::test::allIsas(), zor::test::isaTestName);

}  // namespace
}  // namespace zor::voxel::test
