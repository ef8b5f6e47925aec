// The cheaper forms of the emboss frame step against the plain ones: its mix rows against the
// framework's mix for every amount and byte pair, and the one-pass frame step, in every
// instruction set the processor offers, against the grey pass, the nine-weight filter and the
// framework's mix run one after the other.
#include <gtest/gtest.h>

#include <vector>

#include "effects/gradient/emboss.h"
#include "effects/gradient/emboss_rows.h"
#include "host/mix.h"
#include "tests/gradient/emboss_test_support.h"
#include "tests/support/each_isa.h"

namespace zor::gradient {
namespace {

// Every byte pair (s1, s2) once, in the colour bytes of a row of pixels; byte 3 of 4-byte pixels
// holds other values, which the mix must leave as the input's.
struct PairRow {
    std::vector<uint8_t> s1, s2;
    size_t pixels;
};

PairRow pairRow(uint32_t b) {
    constexpr size_t kPairs = 256 * 256;
    PairRow row{{}, {}, (kPairs + 2) / 3};
    row.s1.resize(row.pixels * b);
    row.s2.resize(row.pixels * b);
    for (size_t i = 0; i < row.s1.size(); ++i) {
        const size_t k = i / b * 3 + i % b;  // the pair of a colour byte
        row.s1[i] = uint8_t(i % b == 3 ? i * 7 : k >> 8);
        row.s2[i] = uint8_t(i % b == 3 ? i * 5 : k);
    }
    return row;
}

// The frame step's mix rows, as compiled, against the framework's mix for every amount and byte pair:
// the plus form on 4-byte pixels with byte 3 taken from the input, the over form on 3-byte pixels.
TEST(EmbossMix, MixRowsEqualTheFrameworksMixForEveryAmountAndBytePair) {
    for (uint32_t b : {3u, 4u}) {
        const PairRow row = pairRow(b);
        std::vector<uint8_t> out(row.s1.size());
        for (uint32_t a = 0; a <= 255; ++a) {
            if (b == 4) embossMixRow<4>(out.data(), row.s1.data(), row.s2.data(), row.pixels, a);
            else embossMixRow<3>(out.data(), row.s1.data(), row.s2.data(), row.pixels, a);
            for (size_t i = 0; i < out.size(); ++i) {
                const uint8_t s1 = row.s1[i], s2 = row.s2[i];
                const uint8_t want = b == 3 ? mixOver(a, s1, s2) : i % 4 == 3 ? s1 : mixPlus(a, s1, s2);
                ASSERT_EQ(out[i], want) << "b=" << b << " a=" << a << " s1=" << int(s1) << " s2=" << int(s2);
            }
        }
    }
}

// The frame step in each instruction set.
class EmbossFrameStep : public zor::test::EachIsa {};

struct Size {
    uint32_t w, h;
};

// Frames with and without inner pixels, a long row (vector loops with tails), and one large enough
// to be split between threads; every amount on the small frame, the telling ones on the others.
TEST_P(EmbossFrameStep, GivesTheBytesOfTheStepsOneAfterAnother) {
    const Size sizes[] = {{7, 6}, {1, 4}, {2, 2}, {3, 3}, {4, 9}, {70, 5}, {131, 3}, {160, 120}};
    const uint32_t someAmounts[] = {0, 1, 127, 128, 254, 255};
    const Isa isa = GetParam();
    uint32_t seed = 500;
    for (uint32_t b : {3u, 4u}) {
        for (const Size& s : sizes) {
            std::vector<uint32_t> amounts(someAmounts, someAmounts + std::size(someAmounts));
            if (s.w == 7) for (uint32_t a = 0; a <= 255; ++a) amounts.push_back(a);
            for (uint32_t d = 1; d <= 4; ++d) {
                for (uint32_t amount : amounts) {
                    const size_t n = size_t(s.w) * s.h * b;
                    const std::vector<uint8_t> input = test::randomBytes(n, ++seed);
                    std::vector<uint8_t> work(n, 0), in = input, out(n, 0x5A);
                    // Direction and FX Amount values that map to d and amount.
                    float params[kEmbossParamCount];
                    params[kEmbossFxAmount] = amount == 255 ? 1.0f : (float(amount) + 0.5f) / 255.0f;
                    params[kEmbossDirection] = float(d - 1) / 3.0f + 0.1f;
                    FrameContext ctx;
                    ctx.format = FrameFormat{s.w, s.h, b, 1};
                    ctx.input = ImageView{in.data(), s.w, s.h, b};
                    ctx.output = ImageView{out.data(), s.w, s.h, b};
                    ctx.work = ImageView{work.data(), s.w, s.h, b};
                    ctx.params = params;
                    renderEmboss(ctx, isa);
                    const test::ReferenceFrame ref =
                        test::referenceFrame(input, std::vector<uint8_t>(n, 0), s.w, s.h, b, d, amount);
                    const auto where = ::testing::Message() << "b=" << b << " " << s.w << "x" << s.h << " d=" << d
                                                            << " amount " << amount;
                    ASSERT_EQ(in, ref.input) << where;
                    ASSERT_EQ(work, ref.work) << where;
                    ASSERT_EQ(out, ref.output) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Isas, EmbossFrameStep, zor::test::allIsas(), zor::test::isaTestName);

}  // namespace
}  // namespace zor::gradient
