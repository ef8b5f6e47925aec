// The grey pass and the emboss filter on their own: exact grey values, the bias and clamp of the
// filter sum, the border rules, frames without inner pixels, and the three-tap filter against the
// full nine-weight sum for every weight set and every order of visiting.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effects/gradient/emboss_passes.h"
#include "tests/gradient/emboss_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::gradient {
namespace {

using test::randomBytes;

struct GreyCase {
    uint8_t p0, p1, p2;
    uint8_t grey;
};

TEST(ConvertToGrey, WritesJustUnderAThirdOfTheSumIntoByteZeroOfTheCentre) {
    const GreyCase cases[] = {
        {0, 0, 0, 0},       {1, 1, 1, 0},     {2, 2, 2, 1},      {200, 200, 200, 199},
        {255, 255, 255, 254}, {255, 0, 0, 84}, {0, 0, 3, 0},    {1, 1, 2, 1},
        {100, 50, 25, 58},  {0, 255, 0, 84},  {255, 255, 0, 169},
    };
    for (uint32_t b : {3u, 4u}) {
        for (const GreyCase& c : cases) {
            std::vector<uint8_t> frame = randomBytes(9 * b, c.p0 + b);
            uint8_t* centre = &frame[4 * b];
            centre[0] = c.p0;
            centre[1] = c.p1;
            centre[2] = c.p2;
            std::vector<uint8_t> expected = frame;
            expected[4 * b] = c.grey;
            convertToGrey(frame.data(), 3, 3, b);
            EXPECT_EQ(frame, expected) << int(c.p0) << " " << int(c.p1) << " " << int(c.p2) << " b=" << b;
        }
    }
}

struct SumCase {
    uint8_t corner;  // byte 0 of pixel (0, 0), weight 2
    uint8_t centre;  // all three bytes of the centre pixel, weight -1 on its grey value
    uint8_t far;     // byte 0 of pixel (2, 2), weight -1
    int32_t s;
    uint8_t v;
};

TEST(ApplyEmbossKernel, AddsTheBiasAndClampsTheSum) {
    const SumCase cases[] = {
        {255, 0, 0, 510, 255}, {0, 255, 255, -509, 0}, {64, 0, 1, 127, 255}, {63, 0, 0, 126, 254},
        {0, 0, 0, 0, 128},     {0, 0, 127, -127, 1},   {0, 0, 128, -128, 0}, {0, 0, 255, -255, 0},
        {200, 200, 200, 1, 129},
    };
    for (uint32_t b : {3u, 4u}) {
        for (const SumCase& c : cases) {
            std::vector<uint8_t> frame(9 * b, 0);
            frame[0] = c.corner;
            for (uint32_t i = 0; i < 3; ++i) frame[4 * b + i] = c.centre;
            frame[8 * b] = c.far;
            if (b == 4) frame[4 * b + 3] = 77;
            std::vector<uint8_t> work(9 * b, 0xEE);  // not zero, to show the border is never written
            convertToGrey(frame.data(), 3, 3, b);
            ASSERT_EQ(2 * c.corner - frame[4 * b] - c.far, c.s);
            applyEmbossKernel(frame.data(), work.data(), 3, 3, b, kEmbossKernels[0]);
            std::vector<uint8_t> expected(9 * b, 0xEE);
            for (uint32_t i = 0; i < 3; ++i) expected[4 * b + i] = c.v;
            if (b == 4) expected[4 * b + 3] = 77;
            EXPECT_EQ(work, expected) << "s=" << c.s << " b=" << b;
        }
    }
}

struct Size {
    uint32_t w, h;
};

TEST(EmbossPasses, FramesWithoutInnerPixelsStayAsTheyAre) {
    const Size sizes[] = {{1, 1}, {2, 2}, {1, 5}, {5, 1}, {2, 7}, {7, 2}, {2, 3}, {3, 2}};
    for (uint32_t b : {3u, 4u}) {
        for (const Size& s : sizes) {
            const size_t n = size_t(s.w) * s.h * b;
            std::vector<uint8_t> frame = randomBytes(n, s.w * 10 + s.h), work = randomBytes(n, 99);
            const std::vector<uint8_t> frameBefore = frame, workBefore = work;
            for (uint32_t d = 1; d <= 4; ++d) {
                convertToGrey(frame.data(), s.w, s.h, b);
                applyEmbossKernel(frame.data(), work.data(), s.w, s.h, b, kEmbossKernels[d - 1]);
            }
            EXPECT_EQ(frame, frameBefore) << s.w << "x" << s.h << " b=" << b;
            EXPECT_EQ(work, workBefore) << s.w << "x" << s.h << " b=" << b;
        }
    }
}

// The filter uses only the three non-zero weights and runs its rows in parallel; the nine-weight
// sum in any order of rows and columns must give the same bytes, and the border of the work image
// must keep whatever it held.
TEST(EmbossPasses, ThreeTapFilterMatchesTheNineWeightSumInEveryOrder) {
    const Size sizes[] = {{3, 3}, {4, 3}, {3, 5}, {7, 4}, {17, 9}, {33, 29}};
    const test::VisitOrder orders[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    uint32_t seed = 1;
    for (uint32_t b : {3u, 4u}) {
        for (const Size& s : sizes) {
            for (uint32_t d = 1; d <= 4; ++d) {
                const size_t n = size_t(s.w) * s.h * b;
                const std::vector<uint8_t> input = randomBytes(n, ++seed), work = randomBytes(n, ++seed);
                std::vector<uint8_t> gotInput = input, gotWork = work;
                convertToGrey(gotInput.data(), s.w, s.h, b);
                applyEmbossKernel(gotInput.data(), gotWork.data(), s.w, s.h, b, embossKernelFor(d));
                for (const test::VisitOrder& order : orders) {
                    std::vector<uint8_t> refInput = input, refWork = work;
                    test::referenceEmboss(refInput, refWork, s.w, s.h, b, d, order);
                    EXPECT_EQ(gotInput, refInput) << s.w << "x" << s.h << " b=" << b << " d=" << d;
                    EXPECT_EQ(gotWork, refWork) << s.w << "x" << s.h << " b=" << b << " d=" << d;
                }
            }
        }
    }
}

// The whole-frame passes (which the frame step uses when a host hands the same pixels as input
// and output) split their rows between threads too.
TEST(EmbossPasses, SameBytesOnOneThreadAndOnMany) {
    const uint32_t w = 211, h = 163;  // large enough for the passes to fork a team
    for (uint32_t b : {3u, 4u}) {
        for (uint32_t d = 1; d <= 4; ++d) {
            const size_t n = size_t(w) * h * b;
            const std::vector<uint8_t> input = randomBytes(n, 31 + d);
            auto run = [&](int threads) {
                test::ThreadLimit limit{size_t(threads)};
                std::vector<uint8_t> frame = input, work(n, 0);
                convertToGrey(frame.data(), w, h, b);
                applyEmbossKernel(frame.data(), work.data(), w, h, b, embossKernelFor(d));
                return std::make_pair(frame, work);
            };
            const auto single = run(1);
            std::vector<uint8_t> refInput = input, refWork(n, 0);
            test::referenceEmboss(refInput, refWork, w, h, b, d, test::VisitOrder{});
            EXPECT_EQ(single.first, refInput) << "b=" << b << " d=" << d;
            EXPECT_EQ(single.second, refWork) << "b=" << b << " d=" << d;
            for (int threads : {2, 3, 8})
                EXPECT_EQ(run(threads), single) << threads << " threads, b=" << b << " d=" << d;
        }
    }
}

}  // namespace
}  // namespace zor::gradient
