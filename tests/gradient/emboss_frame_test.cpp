// ZorRelief1 end to end through plugMain's dispatcher: the worked 5 x 5 frames, the FX Amount ends,
// the mix against the steps run one after the other, the frame codes and what they do to the host's
// frames, threads, frames without inner pixels, and NaN or random parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effects/gradient/emboss_kernels.h"
#include "tests/gradient/emboss_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::test {
namespace {

using gradient::kEmbossDirection;
using gradient::kEmbossFxAmount;

// A float whose truncated product with 255 is exactly amount.
float fxAmountFor(uint32_t amount) { return amount == 255 ? 1.0f : (float(amount) + 0.5f) / 255.0f; }

struct WorkedCase {
    const char* what;
    float direction;
    uint32_t orientation;
    uint8_t work[25];  // bytes 0..2 of every work pixel, rows in memory order
};

// A 5 x 5 frame with every byte 200 (alpha too): the nine inner pixels grey to 199, the border keeps
// 200, and the filter sees a border ring of 200 around a 199 block.
TEST(Relief1, WorkedFiveByFiveFrames) {
    const WorkedCase cases[] = {
        {"d=1", 0.1f, 1,
         {  0,   0,   0,   0,   0,
            0, 130, 130, 129,   0,
            0, 130, 128, 127,   0,
            0, 129, 127, 127,   0,
            0,   0,   0,   0,   0}},
        {"d=4 (default)", 1.0f, 1,
         {  0,   0,   0,   0,   0,
            0, 129, 127, 127,   0,
            0, 130, 128, 128,   0,
            0, 130, 130, 130,   0,
            0,   0,   0,   0,   0}},
        {"d=2", 0.5f, 1,
         {  0,   0,   0,   0,   0,
            0, 129, 130, 130,   0,
            0, 127, 128, 128,   0,
            0, 127, 127, 127,   0,
            0,   0,   0,   0,   0}},
        {"d=3", 0.75f, 1,
         {  0,   0,   0,   0,   0,
            0, 127, 127, 129,   0,
            0, 127, 128, 130,   0,
            0, 129, 130, 130,   0,
            0,   0,   0,   0,   0}},
        {"orientation 2, Direction 0: d=4", 0.0f, 2,
         {  0,   0,   0,   0,   0,
            0, 129, 127, 127,   0,
            0, 130, 128, 128,   0,
            0, 130, 130, 130,   0,
            0,   0,   0,   0,   0}},
        {"orientation 2, Direction 1: d=1", 1.0f, 2,
         {  0,   0,   0,   0,   0,
            0, 130, 130, 129,   0,
            0, 130, 128, 127,   0,
            0, 129, 127, 127,   0,
            0,   0,   0,   0,   0}},
    };
    for (uint32_t b : {3u, 4u}) {
        for (const WorkedCase& c : cases) {
            Relief relief(5, 5, bitDepthFor(b), c.orientation);
            ASSERT_TRUE(relief.ok());
            relief.set(kEmbossDirection, c.direction);
            std::vector<uint8_t> frame(25 * b, 200);
            ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);

            std::vector<uint8_t> work(25 * b), greyed(25 * b, 200), output(25 * b);
            for (uint32_t i = 0; i < 25; ++i) {
                const bool inner = i / 5 >= 1 && i / 5 <= 3 && i % 5 >= 1 && i % 5 <= 3;
                for (uint32_t k = 0; k < 3; ++k) work[i * b + k] = output[i * b + k] = c.work[i];
                if (b == 4) {
                    work[i * b + 3] = inner ? 200 : 0;  // the input's alpha, the border untouched
                    output[i * b + 3] = 200;
                }
                if (inner) greyed[i * b] = 199;
            }
            EXPECT_EQ(relief.work(), work) << c.what << " b=" << b;
            EXPECT_EQ(std::vector<uint8_t>(relief.inputSlot(), relief.inputSlot() + 25 * b), greyed) << c.what;
            EXPECT_EQ(frame, output) << c.what << " b=" << b;  // FX Amount 1: the work image, input alpha
        }
    }
}

// FX Amount 0 gives the greyed input; FX Amount 1 gives the work image with its black border, and on
// 4-byte frames the input's alpha in every pixel, border included.
TEST(Relief1, FxAmountEnds) {
    const uint32_t w = 6, h = 5;
    for (uint32_t b : {3u, 4u}) {
        for (float fx : {0.0f, 1.0f}) {
            Relief relief(w, h, bitDepthFor(b));
            relief.set(kEmbossFxAmount, fx);
            relief.set(kEmbossDirection, 0.4f);
            const std::vector<uint8_t> input = randomBytes(size_t(w) * h * b, 5);
            std::vector<uint8_t> frame = input;
            ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);

            std::vector<uint8_t> greyed = input, work(input.size(), 0);
            referenceEmboss(greyed, work, w, h, b, 2, VisitOrder{});
            std::vector<uint8_t> expected = fx == 0.0f ? greyed : work;
            if (b == 4)
                for (size_t i = 3; i < expected.size(); i += 4) expected[i] = input[i];
            EXPECT_EQ(frame, expected) << "FX Amount " << fx << " b=" << b;
            for (uint32_t c = 0; c < w && fx == 1.0f; ++c) EXPECT_EQ(frame[c * b], 0) << "top border";
        }
    }
}

// Every amount, every weight set, both pixel sizes: the frame step's row-by-row mix must give the
// bytes of the grey pass, the filter and the framework's mix run one after the other.
TEST(Relief1, MatchesTheStepsRunOneAfterAnotherAtEveryAmount) {
    const uint32_t w = 9, h = 7;
    uint32_t seed = 100;
    for (uint32_t b : {3u, 4u}) {
        Relief relief(w, h, bitDepthFor(b));
        std::vector<uint8_t> work(size_t(w) * h * b, 0);  // the work image as the frames leave it
        for (uint32_t d = 1; d <= 4; ++d) {
            relief.set(kEmbossDirection, float(d - 1) / 3.0f + 0.01f);
            for (uint32_t amount = 0; amount <= 255; ++amount) {
                ASSERT_EQ(scaleParam(fxAmountFor(amount), 255.0f), int32_t(amount));
                relief.set(kEmbossFxAmount, fxAmountFor(amount));
                const std::vector<uint8_t> input = randomBytes(size_t(w) * h * b, ++seed);
                std::vector<uint8_t> frame = input;
                ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
                const ReferenceFrame ref = referenceFrame(input, work, w, h, b, d, amount);
                ASSERT_EQ(frame, ref.output) << "b=" << b << " d=" << d << " amount " << amount;
                ASSERT_EQ(relief.work(), ref.work) << "b=" << b << " d=" << d << " amount " << amount;
                work = ref.work;
            }
        }
    }
}

// Code 3 and code 14 work on the instance's copy of the input: the host's input frame is unchanged
// (code 14) and the host gets the mixed output. Code 16 works on the host's own slots: its input
// frame comes back with the grey values in byte 0 of the inner pixels.
TEST(Relief1, FrameCodesAndTheHostsInputFrame) {
    const uint32_t w = 8, h = 6;
    for (uint32_t b : {3u, 4u}) {
        const size_t n = size_t(w) * h * b;
        const std::vector<uint8_t> input = randomBytes(n, 40 + b);
        const ReferenceFrame ref = referenceFrame(input, std::vector<uint8_t>(n, 0), w, h, b, 4, 255);
        {
            Relief relief(w, h, bitDepthFor(b));
            std::vector<uint8_t> frame = input;
            ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
            EXPECT_EQ(frame, ref.output) << "code 3, b=" << b;
        }
        {
            Relief relief(w, h, bitDepthFor(b));
            std::vector<uint8_t> in = input, out(n, 0x33);
            ASSERT_EQ(relief.processFrameCopy(in, out), kPlugSuccess);
            EXPECT_EQ(in, input) << "code 14, b=" << b;
            EXPECT_EQ(out, ref.output) << "code 14, b=" << b;
        }
        {
            Relief relief(w, h, bitDepthFor(b));
            std::vector<uint8_t> in = input, out(n, 0x33);
            ASSERT_EQ(relief.processFrameMulti(in, out), kPlugSuccess);
            EXPECT_EQ(in, ref.input) << "code 16, b=" << b;
            EXPECT_EQ(out, ref.output) << "code 16, b=" << b;
        }
    }
}

// A host's record may name the same pixels for input and output slot 0 (or the same slot twice):
// the result is that of the three steps one after the other, the mix in place.
TEST(Relief1, HostRecordWithInputAndOutputInTheSamePixels) {
    const uint32_t w = 10, h = 7;
    for (uint32_t b : {3u, 4u}) {
        for (bool sameSlot : {false, true}) {
            for (uint32_t amount : {0u, 77u, 255u}) {
                const size_t n = size_t(w) * h * b;
                const std::vector<uint8_t> input = randomBytes(n, amount + b);
                Relief relief(w, h, bitDepthFor(b));
                relief.set(kEmbossFxAmount, fxAmountFor(amount));
                relief.set(kEmbossDirection, 0.6f);
                std::vector<uint8_t> pixels = input;
                FrameSlot inSlot{kSlotPixels, b, pixels.data(), w, h, nullptr, 0, 0};
                FrameSlot outSlot = inSlot;
                MultiFrameData record{};
                record.nInputs = record.nOutputs = 1;
                record.apInputs[0] = &inSlot;
                record.apOutputs[0] = sameSlot ? &inSlot : &outSlot;
                ASSERT_EQ(relief.call(kProcessFrameMulti, plugPointer(&record)).ivalue, kPlugSuccess);

                std::vector<uint8_t> greyed = input, work(n, 0);
                referenceEmboss(greyed, work, w, h, b, 2, VisitOrder{});
                mixFxAmount(greyed.data(), greyed.data(), work.data(), w, h, b, amount, true);
                EXPECT_EQ(pixels, greyed) << "b=" << b << " same slot " << sameSlot << " amount " << amount;
            }
        }
    }
}

// The work image's border stays zero and its inner pixels are rewritten in full on every frame, so
// a frame's result does not depend on the frames before it.
TEST(Relief1, NothingCarriesOverFromFrameToFrame) {
    const uint32_t w = 7, h = 6;
    for (uint32_t b : {3u, 4u}) {
        Relief used(w, h, bitDepthFor(b));
        used.set(kEmbossFxAmount, 0.5f);
        for (uint32_t i = 0; i < 3; ++i) {
            std::vector<uint8_t> frame = randomBytes(size_t(w) * h * b, 70 + i);
            ASSERT_EQ(used.processFrame(frame), kPlugSuccess);
        }
        Relief fresh(w, h, bitDepthFor(b));
        fresh.set(kEmbossFxAmount, 0.5f);
        const std::vector<uint8_t> last = randomBytes(size_t(w) * h * b, 80);
        std::vector<uint8_t> a = last, c = last;
        ASSERT_EQ(used.processFrame(a), kPlugSuccess);
        ASSERT_EQ(fresh.processFrame(c), kPlugSuccess);
        EXPECT_EQ(a, c) << "b=" << b;
        EXPECT_EQ(used.work(), fresh.work()) << "b=" << b;
        const std::vector<uint8_t> work = used.work();
        for (uint32_t r = 0; r < h; ++r) {
            for (uint32_t col = 0; col < w; ++col) {
                if (r != 0 && r != h - 1 && col != 0 && col != w - 1) continue;
                for (uint32_t k = 0; k < b; ++k) EXPECT_EQ(work[(r * w + col) * b + k], 0) << r << "," << col;
            }
        }
    }
}

struct Size {
    uint32_t w, h;
};

// Without inner pixels neither pass writes: the input slot keeps the frame, the work image stays
// zero, and the mix still runs (FX Amount 1: black, with the input's alpha on 4-byte frames).
TEST(Relief1, FramesWithoutInnerPixelsOnlyMix) {
    const Size sizes[] = {{1, 1}, {2, 2}, {1, 6}, {6, 1}, {2, 5}, {5, 2}};
    for (uint32_t b : {3u, 4u}) {
        for (const Size& s : sizes) {
            Relief relief(s.w, s.h, bitDepthFor(b));
            const size_t n = size_t(s.w) * s.h * b;
            const std::vector<uint8_t> input = randomBytes(n, s.w + 7 * s.h);
            std::vector<uint8_t> frame = input;
            ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
            EXPECT_EQ(std::vector<uint8_t>(relief.inputSlot(), relief.inputSlot() + n), input);
            EXPECT_EQ(relief.work(), std::vector<uint8_t>(n, 0));
            std::vector<uint8_t> expected(n, 0);
            if (b == 4)
                for (size_t i = 3; i < n; i += 4) expected[i] = input[i];
            EXPECT_EQ(frame, expected) << s.w << "x" << s.h << " b=" << b;
        }
    }
}

// A 3 x 3 frame greys and embosses its centre pixel only.
TEST(Relief1, ThreeByThreeFrameChangesOnlyItsCentre) {
    for (uint32_t b : {3u, 4u}) {
        Relief relief(3, 3, bitDepthFor(b));
        relief.set(kEmbossDirection, 0.0f);
        const std::vector<uint8_t> input = randomBytes(9 * b, 12);
        std::vector<uint8_t> frame = input;
        ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
        std::vector<uint8_t> greyed = input;
        greyed[4 * b] = uint8_t(((input[4 * b] + input[4 * b + 1] + input[4 * b + 2]) * 341) >> 10);
        EXPECT_EQ(std::vector<uint8_t>(relief.inputSlot(), relief.inputSlot() + 9 * b), greyed);
        const std::vector<uint8_t> work = relief.work();
        const int32_t v = std::clamp(2 * input[0] - greyed[4 * b] - input[8 * b] + 128, 0, 255);
        for (uint32_t i = 0; i < 9 * b; ++i) {
            const bool centreColour = i >= 4 * b && i < 4 * b + 3;
            const bool centreAlpha = b == 4 && i == 4 * b + 3;
            const int expected = centreColour ? v : centreAlpha ? input[i] : 0;
            EXPECT_EQ(work[i], expected) << i;
        }
    }
}

// The rows are split between threads; the bytes must not depend on how many. The three amounts
// take the frame step's three ways of mixing.
TEST(Relief1, SameBytesOnOneThreadAndOnMany) {
    const uint32_t w = 211, h = 163;  // large enough for the frame step to fork a team
    for (uint32_t b : {3u, 4u}) {
        for (float direction : {0.0f, 0.4f, 0.7f, 1.0f}) {
            for (float fx : {0.0f, 0.3f, 1.0f}) {
                const std::vector<uint8_t> input = randomBytes(size_t(w) * h * b, 9);
                auto run = [&](int threads) {
                    ThreadLimit scope{size_t(threads)};
                    Relief relief(w, h, bitDepthFor(b));
                    relief.set(kEmbossFxAmount, fx);
                    relief.set(kEmbossDirection, direction);
                    std::vector<uint8_t> frame = input;
                    EXPECT_EQ(relief.processFrame(frame), kPlugSuccess);
                    const uint8_t* slot = relief.inputSlot();
                    return std::vector<std::vector<uint8_t>>{frame, relief.work(),
                                                             std::vector<uint8_t>(slot, slot + input.size())};
                };
                const auto single = run(1);
                for (int threads : {2, 3, 8}) EXPECT_EQ(run(threads), single) << threads << " threads";
            }
        }
    }
}

// A NaN passes the parameter clamp: FX Amount NaN mixes as amount 0, Direction NaN picks the first
// weight set in either orientation.
TEST(Relief1, NanParameters) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const uint32_t w = 6, h = 6;
    struct Case {
        float fx, direction;
        uint32_t orientation, d, amount;
    };
    const Case cases[] = {
        {nan, 0.5f, 1, 2, 0}, {1.0f, nan, 1, 1, 255}, {1.0f, nan, 2, 1, 255}, {nan, nan, 2, 1, 0},
    };
    for (uint32_t b : {3u, 4u}) {
        for (const Case& c : cases) {
            Relief relief(w, h, bitDepthFor(b), c.orientation);
            relief.set(kEmbossFxAmount, c.fx);
            relief.set(kEmbossDirection, c.direction);
            const std::vector<uint8_t> input = randomBytes(size_t(w) * h * b, 21);
            std::vector<uint8_t> frame = input;
            ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
            const ReferenceFrame ref =
                referenceFrame(input, std::vector<uint8_t>(input.size(), 0), w, h, b, c.d, c.amount);
            EXPECT_EQ(frame, ref.output) << "b=" << b << " d=" << c.d;
        }
    }
}

// Random sizes, formats, orientations, parameter values (NaN, infinities, out of range) and frames:
// every frame succeeds and matches the steps run one after the other. Under the sanitizer build
// this is also the check that nothing reads or writes outside its buffers.
TEST(Relief1, RandomParametersAndFrames) {
    std::mt19937 rng(2024);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              -0.0f, 1e30f, -1e30f, 1e-40f, 0x1p-25f, 0.99999994f};
    auto randomParam = [&]() {
        if (rng() % 3 == 0) return specials[rng() % std::size(specials)];
        return std::uniform_real_distribution<float>(-0.5f, 1.5f)(rng);
    };
    for (int i = 0; i < 300; ++i) {
        const uint32_t w = 1 + rng() % 12, h = 1 + rng() % 12, b = 3 + rng() % 2, orientation = rng() % 4;
        Relief relief(w, h, bitDepthFor(b), orientation);
        const float fx = randomParam(), direction = randomParam();
        relief.set(kEmbossFxAmount, fx);
        relief.set(kEmbossDirection, direction);
        const std::vector<uint8_t> input = randomBytes(size_t(w) * h * b, rng());
        std::vector<uint8_t> frame = input;
        ASSERT_EQ(relief.processFrame(frame), kPlugSuccess);
        // The stored values after the frame's clamp decide the mapping.
        const float fxClamped = relief.obj().aParams[kEmbossFxAmount].flValue;
        const float dirClamped = relief.obj().aParams[kEmbossDirection].flValue;
        const uint32_t d = gradient::embossDirection(dirClamped, orientation);
        const uint32_t amount = uint32_t(scaleParam(fxClamped, 255.0f));
        const ReferenceFrame ref = referenceFrame(input, std::vector<uint8_t>(input.size(), 0), w, h, b, d, amount);
        ASSERT_EQ(frame, ref.output) << w << "x" << h << " b=" << b << " fx " << fx << " direction " << direction;
    }
}

}  // namespace
}  // namespace zor::test
