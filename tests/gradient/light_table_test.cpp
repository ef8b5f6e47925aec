// The two light tables: telling entries, the value sets, the entries that the inexact half-diagonal
// pushes one step below exact arithmetic, and the parallel fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "effects/gradient/light_table.h"
#include "tests/support/thread_limit.h"

namespace zor::gradient {
namespace {

// Fills the table with -1 before building, so any entry the builder never writes stays at -1,
// which lies outside both shapes' value ranges and fails the value tests below.
std::vector<int32_t> builtTable(LightTableShape shape) {
    std::vector<int32_t> table(kLightTableSize, -1);
    buildLightTable(table.data(), shape);
    return table;
}

// Tables are row-major with 256 columns: the row is the y offset plus 128 (j in the loops below)
// and the column is the x offset plus 128 (i).
int32_t at(const std::vector<int32_t>& table, int32_t row, int32_t column) {
    return table[size_t(row) * 256 + size_t(column)];
}

// Floor square root by counting up from zero, e.g. n = 8 stops at r = 2 because 3 * 3 = 9 > 8.
// Slow but exact, and n here stays at or below 8 * 32768, so r never passes 512.
int32_t isqrt(int32_t n) {
    int32_t r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

struct Entry {
    int32_t row, column, value;
};

// Stepped ring entries: centre (128,128) gives 0; (128,129) is dx = 1, 8 * isqrt(2) = 8; (128,150)
// is dx = 22, 8 * isqrt(968) = 8 * 31 = 248; (128,151) gives 8 * 32 = 256, capped at 255.
// (125,125) is dx = dy = -3: exact arithmetic gives 8 * isqrt(36) = 48, but the table holds 40,
// one step lower.
TEST(LightTable, SteppedRingTellingEntries) {
    const auto table = builtTable(LightTableShape::kSteppedRing);
    const Entry entries[] = {
        {128, 128, 0}, {128, 129, 8},   {128, 136, 88}, {128, 144, 176}, {128, 150, 248}, {128, 151, 255},
        {106, 128, 248}, {105, 128, 255}, {0, 0, 255},  {125, 125, 40},  {129, 129, 16},
    };
    for (const Entry& e : entries) EXPECT_EQ(at(table, e.row, e.column), e.value) << e.row << "," << e.column;
}

TEST(LightTable, SteppedRingHoldsMultiplesOfEightAnd255) {
    const auto table = builtTable(LightTableShape::kSteppedRing);
    std::set<int32_t> values(table.begin(), table.end());
    std::set<int32_t> expected{255};
    for (int32_t v = 0; v <= 248; v += 8) expected.insert(v);
    EXPECT_EQ(values, expected);
    size_t belowCap = 0;
    for (int32_t v : table) belowCap += v < 255;
    // Exactly 1605 entries sit inside the ring; every other entry is the cap.
    EXPECT_EQ(belowCap, 1605u);
}

// Each entry must equal 8 * isqrt(2 * (dx*dx + dy*dy)) capped at 255, or else be exactly 8 below
// it. For every listed offset, 2 * (dx*dx + dy*dy) is a perfect square, e.g. (3,3) gives 36 and
// (7,17) gives 676 = 26 * 26.
TEST(LightTable, SteppedRingEntriesOneStepBelowExactArithmetic) {
    const auto table = builtTable(LightTableShape::kSteppedRing);
    std::set<std::pair<int32_t, int32_t>> lower;
    size_t count = 0;
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) {
            const int32_t dx = i - 128, dy = j - 128;
            const int32_t exact = std::min(255, 8 * isqrt(2 * (dx * dx + dy * dy)));
            const int32_t value = at(table, j, i);
            if (value != exact) {
                EXPECT_EQ(value, exact - 8) << j << "," << i;
                lower.insert({std::abs(dx), std::abs(dy)});
                ++count;
            }
        }
    const std::set<std::pair<int32_t, int32_t>> expected{{3, 3},   {6, 6},   {7, 7},  {11, 11}, {12, 12},
                                                         {13, 13}, {14, 14}, {7, 17}, {17, 7}};
    EXPECT_EQ(lower, expected);
    EXPECT_EQ(count, 36u);  // every pair in all four sign combinations
}

// Linear ramp entries follow isqrt(8 * (dx*dx + dy*dy)): (128,0) gives isqrt(131072) = 362, and
// (0,0) gives isqrt(262144) = 512. (1,1) has dx = dy = -127, so 8 * 32258 = 258064 = 508 * 508,
// yet the table holds 507. (8,8) is also a whole root, 480, and stays exact.
TEST(LightTable, LinearRampTellingEntries) {
    const auto table = builtTable(LightTableShape::kLinearRamp);
    const Entry entries[] = {
        {128, 128, 0},  {128, 129, 2},   {129, 128, 2},   {128, 138, 28},  {112, 128, 45}, {144, 128, 45},
        {128, 0, 362},  {0, 128, 362},   {128, 255, 359}, {64, 64, 256},   {192, 192, 256}, {8, 8, 480},
        {1, 31, 452},   {0, 0, 512},     {2, 2, 503},     {1, 1, 507},     {255, 255, 507},
    };
    for (const Entry& e : entries) EXPECT_EQ(at(table, e.row, e.column), e.value) << e.row << "," << e.column;
}

// Away from perfect squares the table equals the floor root. At the 918 perfect squares it may be
// one below the exact root, and 368 of them are. The largest value, 512, is at the (0,0) corner.
TEST(LightTable, LinearRampAgreesWithExactArithmeticButOnWholeValues) {
    const auto table = builtTable(LightTableShape::kLinearRamp);
    size_t whole = 0, lower = 0;
    int32_t maximum = 0;
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) {
            const int32_t dx = i - 128, dy = j - 128;
            const int32_t square = 8 * (dx * dx + dy * dy);
            const int32_t exact = isqrt(square);
            const int32_t value = at(table, j, i);
            maximum = std::max(maximum, value);
            if (exact * exact == square) {
                ++whole;
                if (value == exact - 1) ++lower;
                else EXPECT_EQ(value, exact) << j << "," << i;
            } else {
                EXPECT_EQ(value, exact) << j << "," << i;
            }
        }
    EXPECT_EQ(whole, 918u);
    EXPECT_EQ(lower, 368u);
    EXPECT_EQ(maximum, 512);
}

// Index 256 - i mirrors dx to -dx. Loops start at 1 because row and column 0 (offset -128) have no
// mirror inside the table.
TEST(LightTable, LinearRampIsSymmetricAboutTheCentre) {
    const auto table = builtTable(LightTableShape::kLinearRamp);
    for (int32_t j = 1; j < 256; ++j)
        for (int32_t i = 1; i < 256; ++i) {
            ASSERT_EQ(at(table, j, i), at(table, j, 256 - i)) << j << "," << i;
            ASSERT_EQ(at(table, j, i), at(table, 256 - j, i)) << j << "," << i;
        }
}

// The fill must give the same table on one thread and on seven, and each entry must equal
// lightTableEntry called with the column offset as x and the row offset as y.
TEST(LightTable, ParallelFillMatchesEntryByEntryOnAnyThreadCount) {
    for (LightTableShape shape : {LightTableShape::kSteppedRing, LightTableShape::kLinearRamp}) {
        // The limit is scoped inside the lambda, so it holds only while this one table is built.
        const auto single = [&] {
            test::ThreadLimit limit(1);
            return builtTable(shape);
        }();
        const auto many = [&] {
            test::ThreadLimit limit(7);
            return builtTable(shape);
        }();
        EXPECT_EQ(single, many);
        for (int32_t j = 0; j < 256; ++j)
            for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(at(many, j, i), lightTableEntry(shape, i - 128, j - 128));
    }
}

}  // namespace
}  // namespace zor::gradient
