// The frame's integers from the four parameter values and the orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "effects/voxel/voxel_frame.h"

namespace zor::voxel::test {
namespace {

// A quiet NaN fed to each parameter in turn; the expected rows below say where it lands: flat
// bars, no toggle, alpha index 0, amount 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of inputs and the integers expected from them: the four parameter values, the
// orientation, then the bar scale, walk flip, alpha index, mix amount and whether the input alpha
// is kept.
struct IntegersCase {
    std::string name;
    float voxelHeight, direction, alphaMode, fxAmount;
    uint32_t orientation;
    int32_t nVoxelHeight;
    bool fFlip;
    int32_t alphaIndex;
    uint32_t amount;
    bool keepAlpha;
};

TEST(VoxelFrameIntegers, FromParametersAndOrientation) {
    // The expected heights follow (Voxel Height - 0.5) * 384 with the fraction dropped: 0.6 gives
    // 38.4, so 38; 0.49 gives -3.84, so 3 with a flip; 0.0 gives -192, so 192 with a flip.
    const IntegersCase cases[] = {
        {"defaults", 0.6f, 0.0f, 0.0f, 1.0f, 1, 38, false, 0, 255, true},
        {"defaults, orientation 0", 0.6f, 0.0f, 0.0f, 1.0f, 0, 38, false, 0, 255, true},
        {"Voxel Height 0 grows the other way", 0.0f, 0.0f, 0.0f, 1.0f, 1, 192, true, 0, 255, true},
        {"Voxel Height 1", 1.0f, 0.0f, 0.0f, 1.0f, 1, 192, false, 0, 255, true},
        {"Voxel Height 0.5 is flat", 0.5f, 0.0f, 0.0f, 1.0f, 1, 0, false, 0, 255, true},
        {"Voxel Height 0.4", 0.4f, 0.0f, 0.0f, 1.0f, 1, 38, true, 0, 255, true},
        {"Voxel Height 0.499: product in (-1, 0) toggles nothing", 0.499f, 0.0f, 0.0f, 1.0f, 1, 0, false, 0, 255, true},
        {"Voxel Height 0.49", 0.49f, 0.0f, 0.0f, 1.0f, 1, 3, true, 0, 255, true},
        {"orientation 2 flips", 0.6f, 0.0f, 0.0f, 1.0f, 2, 38, true, 0, 255, true},
        {"orientation 2 and Direction 0.7 cancel", 0.6f, 0.7f, 0.0f, 1.0f, 2, 38, false, 0, 255, true},
        {"orientation 2, Direction 0.7, Voxel Height 0.4", 0.4f, 0.7f, 0.0f, 1.0f, 2, 38, true, 0, 255, true},
        {"Direction 0.5 toggles nothing", 0.6f, 0.5f, 0.0f, 1.0f, 1, 38, false, 0, 255, true},
        {"Direction 0.51 toggles", 0.6f, 0.51f, 0.0f, 1.0f, 1, 38, true, 0, 255, true},
        {"Alpha Mode 0.49", 0.6f, 0.0f, 0.49f, 1.0f, 1, 38, false, 0, 255, true},
        {"Alpha Mode 0.5", 0.6f, 0.0f, 0.5f, 1.0f, 1, 38, false, 1, 255, true},
        {"Alpha Mode 1", 0.6f, 0.0f, 1.0f, 1.0f, 1, 38, false, 2, 255, false},
        {"FX Amount 0.5", 0.6f, 0.0f, 0.0f, 0.5f, 1, 38, false, 0, 127, true},
        {"FX Amount 0", 0.6f, 0.0f, 0.0f, 0.0f, 1, 38, false, 0, 0, true},
        // A NaN maps as 0 wherever it is scaled and is never above 0.5.
        {"NaN Voxel Height: flat bars, no toggle", kNaN, 0.0f, 0.0f, 1.0f, 1, 0, false, 0, 255, true},
        {"NaN Direction: no toggle", 0.6f, kNaN, 0.0f, 1.0f, 1, 38, false, 0, 255, true},
        {"NaN Alpha Mode: index 0", 0.6f, 0.0f, kNaN, 1.0f, 1, 38, false, 0, 255, true},
        {"NaN FX Amount: amount 0", 0.6f, 0.0f, 0.0f, kNaN, 1, 38, false, 0, 0, true},
    };
    // Each case runs alone under its own trace name, so a failure names the case it came from.
    for (const IntegersCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the four voxel parameter slots are written before the call.
        float params[kVoxelParamCount];
        params[kVoxelHeight] = c.voxelHeight;
        params[kVoxelDirection] = c.direction;
        params[kVoxelAlphaMode] = c.alphaMode;
        params[kVoxelFxAmount] = c.fxAmount;
        // The orientation goes in beside the parameters; orientation 2 counts as one more toggle,
        // so with Direction above 0.5 the two cancel.
        const VoxelFrameIntegers f = voxelFrameIntegers(params, c.orientation);
        EXPECT_EQ(f.nVoxelHeight, c.nVoxelHeight);
        EXPECT_EQ(f.fFlip, c.fFlip);
        EXPECT_EQ(f.nAlphaIndex, c.alphaIndex);
        // FX Amount 0.5 gives 127 because 0.5 * 255 = 127.5 drops its fraction.
        EXPECT_EQ(f.nAmount, c.amount);
        // Only alpha index 2 (Alpha Mode 1) drops the input alpha; index 1 keeps it.
        EXPECT_EQ(f.fKeepAlpha, c.keepAlpha);
    }
}

// Around 0.5 the bars pass through height 0: strictly between 0.5 - 1/384 and 0.5 + 1/384 every
// bar is flat and nothing toggles; from there on each side grows its own way.
TEST(VoxelFrameIntegers, FlatBandAroundOneHalf) {
    // One step in the parameter moves the product by one bar.
    const float step = 1.0f / 384.0f;
    struct Case { float value; int32_t height; bool fFlip; };
    // 0.9 step gives a product of magnitude 0.9, truncated to 0; 1.1 step gives 1, and only the
    // lower side flips.
    const Case cases[] = {
        {0.5f - 0.9f * step, 0, false}, {0.5f + 0.9f * step, 0, false},
        {0.5f - 1.1f * step, 1, true},  {0.5f + 1.1f * step, 1, false},
    };
    for (const Case& c : cases) {
        float params[kVoxelParamCount];
        params[kVoxelHeight] = c.value;
        params[kVoxelDirection] = 0.0f;
        params[kVoxelAlphaMode] = 0.0f;
        params[kVoxelFxAmount] = 1.0f;
        const VoxelFrameIntegers f = voxelFrameIntegers(params, 1);
        EXPECT_EQ(f.nVoxelHeight, c.height) << c.value;
        EXPECT_EQ(f.fFlip, c.fFlip) << c.value;
    }
}

}  // namespace
}  // namespace zor::voxel::test
