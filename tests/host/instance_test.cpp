// Instance creation and release: formats, sizes, defaults, slots and the effect's hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/host_test_support.h"

namespace zor::test {
namespace {

// Only depth codes 1 and 2 are accepted, as the next test shows. Any other code, and a null
// instantiate record, fail.
TEST(Instance, RefusesDepthsOtherThan24And32Bits) {
    for (uint32_t depth : {0u, 3u, 4u, 0xFFFFFFFFu}) EXPECT_FALSE(Fixture(320, 240, depth).ok()) << depth;
    EXPECT_EQ(callFixture(kInstantiate, plugPointer(nullptr), nullptr).ivalue, kPlugFail);
}

// 320 x 240 gives 230,400 bytes at depth 1 (3 bytes per pixel) and 307,200 at depth 2 (4 bytes per
// pixel).
TEST(Instance, WorkImageIsZeroFilledForTheFormat) {
    struct Case { uint32_t depth; size_t bytes; };
    for (Case c : {Case{1, 320 * 240 * 3}, Case{2, 320 * 240 * 4}}) {
        Fixture fixture(320, 240, c.depth);
        ASSERT_TRUE(fixture.ok());
        const auto* obj = &fixture.obj();
        EXPECT_EQ(obj->nFrameBytes, c.bytes);
        EXPECT_TRUE(std::all_of(obj->pWorkBuffer, obj->pWorkBuffer + c.bytes, [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(fixture.release(), kPlugSuccess);
    }
}

TEST(Instance, SizesThatOverflowAreRefused) {
    // width x height x 4 does not fit size_t on 32-bit targets nor, for the largest sizes, on 64-bit.
    EXPECT_FALSE(Fixture(0xFFFFFFFFu, 0xFFFFFFFFu, 2).ok());
    if constexpr (sizeof(size_t) == 4) {
        // 65536 x 16384 x 4 = 2^32, one past the largest 32-bit size_t.
        EXPECT_FALSE(Fixture(65536, 16384, 2).ok());
    }
}

// A zero width or height is accepted. It gives 0 bytes, and code 3 then succeeds without touching
// the host's frame.
TEST(Instance, ZeroSizedFormatsMakeAnEmptyWorkImage) {
    for (auto [w, h] : {std::pair{0u, 10u}, std::pair{10u, 0u}, std::pair{0u, 0u}}) {
        Fixture fixture(w, h, 2);
        ASSERT_TRUE(fixture.ok());
        EXPECT_EQ(fixture.obj().nFrameBytes, 0u);
        uint8_t frame[4] = {1, 2, 3, 4};
        EXPECT_EQ(fixture.call(kProcessFrame, plugPointer(frame)).ivalue, kPlugSuccess);
        EXPECT_EQ(frame[0], 1);
    }
}

TEST(Instance, FreshInstanceHasDefaultsAndEmptySlots) {
    gFixture = {};
    // The fourth argument is the orientation, read back below as 2.
    Fixture fixture(8, 4, 1, 2);
    ASSERT_TRUE(fixture.ok());
    const auto* obj = &fixture.obj();
    EXPECT_EQ(gFixture.setups, 1);
    EXPECT_TRUE(obj->effect.fSetUp);
    EXPECT_TRUE(obj->fMultiReady);
    EXPECT_EQ(obj->nOrientation, 2u);
    for (uint32_t i = 0; i < kFixtureParamCount; ++i) {
        // Code 4 returns each parameter's float in ivalue as raw bits, so it is compared through
        // bits() against the table's default.
        EXPECT_EQ(fixture.call(kReadParameter, plugInt(i)).ivalue, bits(kFixtureParams[i].flDefault));
    }
    ASSERT_NE(obj->fMulti, nullptr);
    EXPECT_EQ(obj->fMulti->nInputs, 0u);
    EXPECT_EQ(obj->fMulti->nOutputs, 0u);
    for (uint32_t i = 0; i < kMaxSlots; ++i) {
        for (const FrameSlot* slot : {obj->fMulti->apInputs[i], obj->fMulti->apOutputs[i]}) {
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->nState, kSlotEmpty);
            EXPECT_EQ(slot->pPixels, nullptr);
            EXPECT_EQ(slot->pExtraBuffer, nullptr);
            EXPECT_EQ(slot->nWidth + slot->nHeight + slot->nBytesPerPixel, 0u);
        }
    }
    EXPECT_EQ(fixture.release(), kPlugSuccess);
    EXPECT_EQ(gFixture.releases, 1);
}

// Under AddressSanitizer these also show that every buffer a frame created is freed on release.
TEST(Instance, ReleaseAfterFramesFreesEverySlotBuffer) {
    // Resetting the counters lets releases count only this instance's release.
    gFixture = {};
    Fixture fixture(16, 9, 2);
    ASSERT_TRUE(fixture.ok());
    auto frame = patternFrame(fixture.frameBytes());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(fixture.processFrame(frame), kPlugSuccess);
    EXPECT_EQ(fixture.release(), kPlugSuccess);
    EXPECT_EQ(gFixture.releases, 1);
}

}  // namespace
}  // namespace zor::test
