// The FX Amount mix: exact agreement with the compositing formulas, and the alpha rules.
#include <gtest/gtest.h>


#include <cmath>
#include <vector>

#include "host/mix.h"
#include "tests/support/thread_limit.h"

namespace zor {
namespace {

// The formulas as written, in double precision: the nearest integer of the real quotient.
int plusFormula(int a, int s1, int s2) {
    // Worked example: a=128, s1=200, s2=100 gives (127*200 + 128*100)/255 = 38200/255 = 149.8,
    // which rounds to 150. Results above 255 are capped.
    double v = std::nearbyint(((255.0 - a) * s1 + double(a) * s2) / 255.0);
    return v > 255 ? 255 : int(v);
}
// The effect's weight is a*a/255, not a. Because a*a/255 is never more than a for a up to 255, the
// result never exceeds 255, so no cap is needed. Example: a=128, s1=200, s2=100 gives (25400 +
// 64.25*100)/255 = 124.8, which rounds to 125.
int overFormula(int a, int s1, int s2) {
    return int(std::nearbyint(((255.0 - a) * s1 + (double(a) * a / 255.0) * s2) / 255.0));
}

// Checks all 256^3 = 16,777,216 triples, so the integer forms must match with no rounding slip
// anywhere.
TEST(Mix, IntegerFormsEqualTheFormulasForEveryInput) {
    int mismatches = 0;
    for (int a = 0; a < 256; ++a)
        for (int s1 = 0; s1 < 256; ++s1)
            for (int s2 = 0; s2 < 256; ++s2) {
                mismatches += mixPlus(a, s1, s2) != plusFormula(a, s1, s2);
                mismatches += mixOver(a, s1, s2) != overFormula(a, s1, s2);
            }
    EXPECT_EQ(mismatches, 0);
}

struct PixelCase {
    uint32_t amount;
    uint8_t s1, s2;
    uint8_t expected3, expected4;
};

// For each case, expected3 is the mixOver result for 3-byte pixels and expected4 the mixPlus
// result for 4-byte pixels. At amount 0 the output is the input, and at 255 it is the effect.
TEST(Mix, WorkedValues) {
    const PixelCase cases[] = {
        {128, 200, 100, 125, 150}, {128, 255, 255, 191, 255}, {254, 0, 255, 253, 254},
        {0, 17, 230, 17, 17},      {255, 17, 230, 230, 230},
    };
    for (const PixelCase& c : cases) {
        std::vector<uint8_t> in3(6, c.s1), fx3(6, c.s2), out3(6);
        mixFxAmount(out3.data(), in3.data(), fx3.data(), 2, 1, 3, c.amount, true);
        for (uint8_t b : out3) EXPECT_EQ(b, c.expected3) << c.amount << " " << int(c.s1) << " " << int(c.s2);
        std::vector<uint8_t> in4(8, c.s1), fx4(8, c.s2), out4(8);
        mixFxAmount(out4.data(), in4.data(), fx4.data(), 2, 1, 4, c.amount, true);
        for (int i = 0; i < 8; ++i) {
            // With keepAlpha true, the alpha byte is the input's, whatever the amount.
            if (i % 4 == 3) EXPECT_EQ(out4[i], c.s1);
            else EXPECT_EQ(out4[i], c.expected4) << c.amount << " " << int(c.s1) << " " << int(c.s2);
        }
    }
}

// Whole rows at every amount, both pixel sizes and both alpha rules, against the per-byte forms
// (amounts 0 and 255 take a copy instead of the arithmetic).
TEST(Mix, RowsAtEveryAmountEqualThePerByteForms) {
    // An odd width of 37 means a row's bytes are not a multiple of any wider word.
    const uint32_t w = 37, h = 2;
    for (uint32_t b : {3u, 4u}) {
        std::vector<uint8_t> in(size_t(w) * h * b), fx(in.size());
        for (size_t i = 0; i < in.size(); ++i) { in[i] = uint8_t(i * 29 + 3); fx[i] = uint8_t(i * 53 + 1); }
        for (bool keep : {true, false}) {
            for (uint32_t amount = 0; amount < 256; ++amount) {
                std::vector<uint8_t> out(in.size(), 0xEE);
                mixFxAmount(out.data(), in.data(), fx.data(), w, h, b, amount, keep);
                for (size_t i = 0; i < out.size(); ++i) {
                    const bool alpha = b == 4 && i % 4 == 3;
                    // The alpha byte is byte 3 mod 4 and exists only for 4-byte pixels. It takes
                    // the input byte or 255, and is never mixed.
                    const uint8_t expected = alpha ? (keep ? in[i] : 255)
                                             : b == 4 ? mixPlus(amount, in[i], fx[i]) : mixOver(amount, in[i], fx[i]);
                    ASSERT_EQ(out[i], expected)
                        << "b=" << b << " amount " << amount << " keep " << keep << " byte " << i;
                }
            }
        }
    }
}

// The alpha rule also holds at amounts 0 and 255, where the mix takes a copy instead.
TEST(Mix, AlphaByteComesFromTheInputOrIsOpaque) {
    const std::vector<uint8_t> in = {10, 20, 30, 40, 50, 60, 70, 80};
    const std::vector<uint8_t> fx = {1, 2, 3, 4, 5, 6, 7, 9};
    for (bool keep : {true, false}) {
        for (uint32_t amount : {0u, 128u, 255u}) {
            std::vector<uint8_t> out(8, 0xEE);
            mixFxAmount(out.data(), in.data(), fx.data(), 2, 1, 4, amount, keep);
            EXPECT_EQ(out[3], keep ? 40 : 255);
            EXPECT_EQ(out[7], keep ? 80 : 255);
        }
    }
}

// Passing the input buffer as the output must give the same bytes as writing to a separate buffer.
TEST(Mix, InPlaceOnTheInputGivesTheSameBytes) {
    std::vector<uint8_t> in(4 * 3 * 4), fx(in.size());
    for (size_t i = 0; i < in.size(); ++i) { in[i] = uint8_t(i * 29); fx[i] = uint8_t(i * 53 + 1); }
    for (uint32_t b : {3u, 4u}) {
        const size_t n = 4 * 3 * b;
        std::vector<uint8_t> separate(n), inPlace(in.begin(), in.begin() + n);
        mixFxAmount(separate.data(), in.data(), fx.data(), 4, 3, b, 77, false);
        mixFxAmount(inPlace.data(), inPlace.data(), fx.data(), 4, 3, b, 77, false);
        EXPECT_EQ(separate, inPlace);
    }
}

TEST(Mix, BandsOfRowsOnManyThreadsGiveTheSameBytes) {
    const uint32_t w = 200, h = 120;  // large enough for the rows to be split across threads
    for (uint32_t b : {3u, 4u}) {
        std::vector<uint8_t> in(size_t(w) * h * b), fx(in.size());
        for (size_t i = 0; i < in.size(); ++i) { in[i] = uint8_t(i * 7 + (i >> 9)); fx[i] = uint8_t(i * 13 + 5); }
        std::vector<std::vector<uint8_t>> outputs;
        // Teams of 1, 4 and 7 threads split the 120 rows differently, yet every split must produce
        // identical bytes.
        for (int team : {1, 4, 7}) {
            test::ThreadLimit limit{size_t(team)};
            std::vector<uint8_t> out(in.size());
            mixFxAmount(out.data(), in.data(), fx.data(), w, h, b, 100, b == 4);
            outputs.push_back(out);
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        EXPECT_EQ(outputs[0], outputs[2]);
        // Byte 5 is a colour byte at either pixel size (5 mod 4 = 1). Multiplying by the bool
        // picks mixPlus for 4-byte pixels and mixOver for 3-byte ones.
        EXPECT_EQ(outputs[0][5], mixPlus(100, in[5], fx[5]) * (b == 4) + mixOver(100, in[5], fx[5]) * (b == 3));
    }
}

// A zero width, a zero height and 2-byte pixels must each leave every byte of out at 3.
TEST(Mix, EmptyImagesAndOtherPixelSizesTouchNothing) {
    std::vector<uint8_t> in(16, 1), fx(16, 2), out(16, 3);
    mixFxAmount(out.data(), in.data(), fx.data(), 0, 4, 4, 128, false);
    mixFxAmount(out.data(), in.data(), fx.data(), 4, 0, 3, 128, false);
    mixFxAmount(out.data(), in.data(), fx.data(), 2, 2, 2, 128, false);
    for (uint8_t b : out) EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace zor
