// The cheaper forms of the emboss frame step against the plain ones: the 16-bit mix formulas
// against the framework's for every amount and byte pair, and the one-pass frame step, in every
// instruction set the processor offers, against the grey pass, the nine-weight filter and the
// framework's mix run one after the other.
#include <gtest/gtest.h>

#include <vector>

#include "effects/gradient/emboss.h"
#include "effects/gradient/emboss_rows.h"
#include "tests/gradient/emboss_test_support.h"

namespace zor::gradient {
namespace {

TEST(EmbossMix, SixteenBitFormulasEqualTheFrameworksMixForEveryAmountAndBytePair) {
    for (uint32_t a = 0; a <= 255; ++a) {
        const EmbossMixWeights w(a);
        for (uint32_t s1 = 0; s1 <= 255; ++s1) {
            for (uint32_t s2 = 0; s2 <= 255; ++s2) {
                const auto where = ::testing::Message() << "a=" << a << " s1=" << s1 << " s2=" << s2;
                ASSERT_EQ(embossMixPlus(w.na, w.a, uint8_t(s1), uint8_t(s2)), mixPlus(a, s1, s2)) << where;
                ASSERT_EQ(embossMixOver(w, uint8_t(s1), uint8_t(s2)), mixOver(a, s1, s2)) << where;
            }
        }
    }
}

std::vector<EmbossIsa> availableIsas() {
    std::vector<EmbossIsa> isas;
    for (EmbossIsa isa : {EmbossIsa::kBaseline, EmbossIsa::kAvx2})
        if (embossIsaAvailable(isa)) isas.push_back(isa);
    return isas;
}

struct Size {
    uint32_t w, h;
};

// Frames with and without inner pixels, a long row (vector loops with tails), and one large enough
// to be split between threads; every amount on the small frame, the telling ones on the others.
TEST(EmbossFrameStep, EveryInstructionSetGivesTheBytesOfTheStepsOneAfterAnother) {
    const Size sizes[] = {{7, 6}, {1, 4}, {2, 2}, {3, 3}, {4, 9}, {70, 5}, {131, 3}, {160, 120}};
    const uint32_t someAmounts[] = {0, 1, 127, 128, 254, 255};
    uint32_t seed = 500;
    for (EmbossIsa isa : availableIsas()) {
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
                        const auto where = ::testing::Message() << "isa " << int(isa) << " b=" << b << " " << s.w << "x"
                                                                << s.h << " d=" << d << " amount " << amount;
                        ASSERT_EQ(in, ref.input) << where;
                        ASSERT_EQ(work, ref.work) << where;
                        ASSERT_EQ(out, ref.output) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zor::gradient
