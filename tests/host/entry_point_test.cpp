// plugMain's function codes: information, parameters, capabilities and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/host/host_test_support.h"

namespace zor::test {
namespace {

// Builds an index argument. On 64-bit builds the upper half is filled, so a passing test shows
// that the index is taken from the low 32 bits alone.
PlugValue indexInput(uint32_t index) {
    PlugValue v = plugInt(index);
#if UINTPTR_MAX > 0xFFFFFFFFu
    // 64-bit hosts may leave garbage in the upper half of an integer input.
    v.svalue = reinterpret_cast<void*>(uintptr_t(0xDEADBEEF00000000ull) | index);
#endif
    return v;
}

// Fixture for tests that need a live instance. SetUp stops the test if the instance did not open,
// and obj points at its state for direct calls.
class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.ok());
        obj = &fixture.obj();
    }
    Fixture fixture{4, 2, 2};
    PlugObj<FixturePlugin>* obj = nullptr;
};

// Codes outside the table fail, up to the all-ones code.
TEST(EntryPointCodes, UnknownCodesFail) {
    for (uint32_t code : {17u, 100u, 0xFFFFFFFFu}) {
        EXPECT_EQ(callFixture(code, plugInt(0), nullptr).ivalue, kPlugFail) << code;
    }
}

// Capability indexes past 22, such as 0xFFFFFFFF, answer 0 rather than failing. The parameter type
// is 10 for any index, even 1000, well beyond the three parameters.
TEST(EntryPointCodes, CapabilitiesAndTypes) {
    struct Case { uint32_t index; uint32_t expected; };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{10, 1}, Case{11, 1},
                   Case{15, 3}, Case{17, 2}, Case{21, 65535}, Case{22, 0}, Case{0xFFFFFFFF, 0}}) {
        EXPECT_EQ(callFixture(kQueryCapability, indexInput(c.index), nullptr).ivalue, c.expected) << c.index;
    }
    for (uint32_t index : {0u, 2u, 3u, 1000u}) {
        EXPECT_EQ(callFixture(kQueryParameterType, indexInput(index), nullptr).ivalue, 10u);
    }
}

TEST(EntryPointCodes, LibraryInitAndReleaseDoNothing) {
    int dummy = 0;
    for (uint32_t code : {kInitPlugin, kDeinitPlugin}) {
        EXPECT_EQ(callFixture(code, plugInt(0), nullptr).ivalue, kPlugSuccess);
        EXPECT_EQ(callFixture(code, plugInt(0), &dummy).ivalue, kPlugSuccess);
    }
}

// Each record comes back as the same pointer on repeated calls. The name is checked over all 16
// bytes, including its NUL padding.
TEST(EntryPointCodes, InformationRecordsAreStable) {
    auto* info = static_cast<const PluginInfoRecord*>(callFixture(kQueryPluginInfo, plugInt(0), nullptr).svalue);
    EXPECT_EQ(info, callFixture(kQueryPluginInfo, plugInt(0), nullptr).svalue);
    EXPECT_EQ(info->nApiMajor, 1u);
    EXPECT_EQ(info->nApiMinor, 0u);
    EXPECT_EQ(std::string(info->acPluginName, 16), std::string("ZorFixture\0\0\0\0\0\0", 16));
    auto* ext = static_cast<const PluginExtInfoRecord*>(callFixture(kQueryExtendedInfo, plugInt(0), nullptr).svalue);
    EXPECT_EQ(ext, callFixture(kQueryExtendedInfo, plugInt(0), nullptr).svalue);
    EXPECT_EQ(ext->nVersionMajor, 3u);
    EXPECT_EQ(ext->nVersionMinor, 100u);
    EXPECT_EQ(ext->nExtDataSize, 0u);
    EXPECT_EQ(ext->pExtData, nullptr);
}

// With a null instance every per-instance code fails, and MessageCapture must record nothing, so
// these refusals produce no message.
TEST(EntryPointCodes, CodesNeedingAnInstanceFailSilentlyWithoutOne) {
    MessageCapture capture;
    uint8_t frame[16] = {};
    for (uint32_t code : {kProcessFrame, kFormatParameterDisplay, kStoreParameter, kReadParameter,
                          kProcessFrameCopy, kProcessFrameMulti, kReleaseInstance}) {
        EXPECT_EQ(callFixture(code, plugPointer(frame), nullptr).ivalue, kPlugFail) << code;
    }
    EXPECT_TRUE(MessageCapture::messages().empty());
}

TEST(EntryPointCodes, ParameterTableQueries) {
    EXPECT_EQ(callFixture(kCountParameters, plugInt(0), nullptr).ivalue, 3u);
    const auto* name = callFixture(kQueryParameterName, indexInput(kFixtureAlphaMode), nullptr).svalue;
    EXPECT_STREQ(static_cast<const char*>(name), "Alpha Mode");
    EXPECT_EQ(callFixture(kQueryParameterDefault, indexInput(kFixtureBase), nullptr).ivalue, 0x3E75C28Fu);
}

// Every per-index code refuses indexes from the count upward, and a null store record is refused
// too. Afterwards every parameter still holds its default, so no refused call wrote anything.
TEST_F(EntryPoint, IndexesAtOrBeyondTheCountAreRefused) {
    const uint32_t count = kFixtureParamCount;
    for (uint32_t index : {count, count + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (uint32_t code : {kQueryParameterName, kQueryParameterDefault, kFormatParameterDisplay, kReadParameter}) {
            EXPECT_EQ(callFixture(code, indexInput(index), obj).ivalue, kPlugFail) << code << " " << index;
        }
        EXPECT_EQ(fixture.store(index, 0.5f), kPlugFail);
    }
    EXPECT_EQ(callFixture(kStoreParameter, plugPointer(nullptr), obj).ivalue, kPlugFail);
    for (uint32_t i = 0; i < kFixtureParamCount; ++i) EXPECT_EQ(obj->aParams[i].flValue, kFixtureParams[i].flDefault);
}

// A store keeps the raw value, which reads back as its exact bits. The next frame clamps it into
// 0..1, so 2.5 and 1.7 become 1.0, -0.2 becomes 0.0 and 0.25 stays.
TEST_F(EntryPoint, StoredValuesAreUnclampedUntilTheNextFrame) {
    struct Case { float stored; float afterFrame; };
    for (Case c : {Case{2.5f, 1.0f}, Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}}) {
        ASSERT_EQ(fixture.store(kFixtureFxAmount, c.stored), kPlugSuccess);
        EXPECT_EQ(callFixture(kReadParameter, indexInput(kFixtureFxAmount), obj).ivalue, bits(c.stored));
        auto frame = patternFrame(obj->nFrameBytes);
        ASSERT_EQ(fixture.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(callFixture(kReadParameter, indexInput(kFixtureFxAmount), obj).ivalue, bits(c.afterFrame));
    }
}

// %f output that would take 16 or more bytes is expected in exponent form. 12345678 prints as 15
// characters and fits, while 1e8 would print as 100000000.000000 and -1e7 as -10000000.000000, 16
// characters each.
TEST_F(EntryPoint, DisplayTextIsPercentFInSixteenBytes) {
    struct Case { float value; const char* text; };
    for (Case c : {Case{1.0f, "1.000000"}, Case{0.0f, "0.000000"}, Case{-0.0f, "-0.000000"},
                   Case{0.5f, "0.500000"}, Case{12345678.0f, "12345678.000000"},
                   Case{-1234567.0f, "-1234567.000000"}, Case{1e8f, "1.000000e+08"},
                   Case{-1e7f, "-1.000000e+07"}, Case{3.0e38f, "3.000000e+38"},
                   Case{std::numeric_limits<float>::infinity(), "inf"},
                   Case{-std::numeric_limits<float>::infinity(), "-inf"}}) {
        fixture.set(kFixtureAlphaMode, c.value);
        auto* text =
            static_cast<const char*>(callFixture(kFormatParameterDisplay, indexInput(kFixtureAlphaMode), obj).svalue);
        // The pointer must be the instance's own szDisplay buffer.
        ASSERT_EQ(text, obj->aParams[kFixtureAlphaMode].szDisplay);
        const size_t length = std::strlen(c.text);
        ASSERT_LT(length, 16u);
        EXPECT_EQ(std::string(text, length), c.text);
        // After the terminating NUL, the rest of the 16 bytes must be spaces.
        EXPECT_EQ(text[length], '\0');
        for (size_t i = length + 1; i < 16; ++i) EXPECT_EQ(text[i], ' ') << c.text << " byte " << i;
    }
}

}  // namespace
}  // namespace zor::test
