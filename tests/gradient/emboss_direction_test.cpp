// The Direction parameter's choice of weight set, at the float boundaries of the truncation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/gradient/emboss_kernels.h"

namespace zor::gradient {
namespace {

struct DirectionCase {
    float direction;
    uint32_t d;              // orientation 1 (and any code but 2)
    uint32_t dOrientation2;  // rows stored bottom-up: 1 - Direction
};

TEST(EmbossDirection, TruncatesThreeTimesDirectionInFloat) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DirectionCase cases[] = {
        {0.0f, 1, 4},
        {0x1p-25f, 1, 4},  // 1 - 2^-25 rounds to 1.0 in float
        {0x1p-24f, 1, 3},  // 1 - 2^-24 is the float just below 1
        {0.25f, 1, 3},
        {0.3333333134651184f, 1, 3},  // the float just below 1/3
        {0.3333333432674408f, 2, 2},  // the float nearest 1/3
        {0.5f, 2, 2},
        {0.6666666269302368f, 2, 2},  // the float just below 2/3
        {0.6666666865348816f, 3, 1},  // the float nearest 2/3
        {0.75f, 3, 1},
        {0.9999999403953552f, 3, 1},  // the float just below 1
        {1.0f, 4, 1},
        {nan, 1, 1},
    };
    for (const DirectionCase& c : cases) {
        for (uint32_t orientation : {0u, 1u, 3u})
            EXPECT_EQ(embossDirection(c.direction, orientation), c.d) << c.direction << " orientation " << orientation;
        EXPECT_EQ(embossDirection(c.direction, 2), c.dOrientation2) << c.direction << " orientation 2";
    }
}

TEST(EmbossDirection, StaysInsideTheTableForValuesTheClampWouldHaveCaught) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {-inf, -1e30f, -0.5f, -0.0f, 1.5f, 3e9f, inf}) {
        for (uint32_t orientation : {1u, 2u}) {
            const uint32_t d = embossDirection(v, orientation);
            EXPECT_GE(d, 1u) << v;
            EXPECT_LE(d, kEmbossKernelCount) << v;
        }
    }
}

}  // namespace
}  // namespace zor::gradient
