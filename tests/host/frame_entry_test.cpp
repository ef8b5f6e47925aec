// Codes 3, 14 and 16: slot loading, the copy back, failures and the prologue's checks.
#include <gtest/gtest.h>


#include <algorithm>
#include <optional>
#include <vector>

#include "tests/host/host_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::test {
namespace {

class FrameEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting the counters before the instance exists lets the tests count exactly one
        // set-up per test.
        gFixture = {};
        // Depth code 2 gives 4-byte pixels (see the instance tests), so each test's frame is 5 x 3
        // x 4 = 60 bytes.
        fixture.emplace(5, 3, 2);
        ASSERT_TRUE(fixture->ok());
        obj = &fixture->obj();
        frame = patternFrame(obj->nFrameBytes);
    }
    // Wraps the pointer with plugPointer and returns only the result code carried in ivalue.
    uint32_t call(uint32_t code, void* input) { return fixture->call(code, plugPointer(input)).ivalue; }
    // Gives the fixture effect's result at its defaults: FX Amount 1.0 scales to 255, which takes
    // the effect bytes whole, and Alpha Mode 0 keeps alpha. So every colour byte is inverted (200
    // becomes 55) and each byte at index 3 mod 4 is copied from the input. This only fits 4-byte
    // pixels.
    std::vector<uint8_t> inverted(const std::vector<uint8_t>& in) {
        std::vector<uint8_t> out(in);
        for (size_t i = 0; i < out.size(); ++i) if (i % 4 != 3) out[i] = uint8_t(255 - in[i]);
        return out;
    }
    std::optional<Fixture> fixture;  // made in SetUp, after the counters are reset
    PlugObj<FixturePlugin>* obj = nullptr;
    std::vector<uint8_t> frame;
};

// Code 3 takes a bare frame pointer and writes the result back into that same buffer. It fills one
// input and one output slot of the instance's own record.
TEST_F(FrameEntry, ProcessFrameRunsTheEffectInPlace) {
    auto expected = inverted(frame);
    ASSERT_EQ(call(kProcessFrame, frame.data()), kPlugSuccess);
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(obj->fMulti->nInputs, 1u);
    EXPECT_EQ(obj->fMulti->nOutputs, 1u);
    EXPECT_EQ(obj->fMulti->apInputs[0]->nState, kSlotPixels);
    EXPECT_EQ(obj->fMulti->apOutputs[0]->nBytesPerPixel, 4u);
}

// The first frame allocates the slot buffers, and the second frame must reuse them, not
// reallocate. Input and output get separate buffers, and slots past the first stay empty.
TEST_F(FrameEntry, SlotBuffersAreAllocatedOnceAndReused) {
    ASSERT_EQ(call(kProcessFrame, frame.data()), kPlugSuccess);
    uint8_t* in = obj->fMulti->apInputs[0]->pPixels;
    uint8_t* out = obj->fMulti->apOutputs[0]->pPixels;
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(in, out);
    ASSERT_EQ(call(kProcessFrame, frame.data()), kPlugSuccess);
    EXPECT_EQ(obj->fMulti->apInputs[0]->pPixels, in);
    EXPECT_EQ(obj->fMulti->apOutputs[0]->pPixels, out);
    for (uint32_t i = 1; i < kMaxSlots; ++i) EXPECT_EQ(obj->fMulti->apInputs[i]->pPixels, nullptr);
}

// An effect that fails, or runs out of memory, leaves code 3's frame as it was and zero-fills code
// 14's output frame.
TEST_F(FrameEntry, FailingEffectLeavesFrameOrZeroesCopyOutput) {
    // A false return from the effect and a std::bad_alloc thrown from it must both reach the host
    // as kPlugFail.
    for (bool outOfMemory : {false, true}) {
        SCOPED_TRACE(outOfMemory ? "out of memory" : "kPlugFail");
        gFixture.failFrames = !outOfMemory;
        gFixture.runOutOfMemory = outOfMemory;
        auto before = frame;
        EXPECT_EQ(call(kProcessFrame, frame.data()), kPlugFail);
        EXPECT_EQ(frame, before);

        // Prefilling with 0xAB makes the zero fill on failure visible.
        std::vector<uint8_t> output(frame.size(), 0xAB);
        void* inputs[1] = {frame.data()};
        FrameCopyRecord record{1, inputs, output.data()};
        EXPECT_EQ(call(kProcessFrameCopy, &record), kPlugFail);
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t b) { return b == 0; }));
    }
}

// The second input is a different frame and the third is null. Only the first is read, so the null
// entry is not refused and the record still reports one input.
TEST_F(FrameEntry, ProcessFrameCopyUsesOnlyTheFirstInput) {
    std::vector<uint8_t> other(frame.size(), 9), output(frame.size(), 0xAB);
    void* inputs[3] = {frame.data(), other.data(), nullptr};
    FrameCopyRecord record{3, inputs, output.data()};
    ASSERT_EQ(call(kProcessFrameCopy, &record), kPlugSuccess);
    EXPECT_EQ(output, inverted(frame));
    EXPECT_EQ(obj->fMulti->nInputs, 1u);
    EXPECT_EQ(obj->fMulti->apInputs[1]->pPixels, nullptr);
}

// FX Amount is set to 1.7, out of range, to show that these refusals happen before any clamping;
// code 16 clamps first (see PrologueChecksInOrder). The bad records are: zero inputs, a null input
// array, a null first input and a null output. None of them may write output, show a message or
// run the effect.
TEST_F(FrameEntry, ProcessFrameCopyRefusesBadRecordsWithoutClamping) {
    MessageCapture capture;
    fixture->set(kFixtureFxAmount, 1.7f);
    std::vector<uint8_t> output(frame.size(), 0xAB);
    void* inputs[1] = {frame.data()};
    void* nullInputs[1] = {nullptr};
    FrameCopyRecord records[] = {{0, inputs, output.data()}, {1, nullptr, output.data()},
                                 {1, nullInputs, output.data()}, {1, inputs, nullptr}};
    for (auto& record : records) EXPECT_EQ(call(kProcessFrameCopy, &record), kPlugFail);
    EXPECT_EQ(call(kProcessFrameCopy, nullptr), kPlugFail);
    EXPECT_EQ(call(kProcessFrame, nullptr), kPlugFail);
    EXPECT_EQ(obj->aParams[kFixtureFxAmount].flValue, 1.7f);
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t b) { return b == 0xAB; }));
    EXPECT_TRUE(MessageCapture::messages().empty());
    EXPECT_EQ(gFixture.frames, 0);
}

TEST_F(FrameEntry, NotReadyInstancesReportTheirEntryPoint) {
    struct Case { uint32_t code; const char* caption; const char* text; };
    const Case cases[] = {
        {kProcessFrame, "processFrame Error", "pPlugObj->fMultiReady is false, setup for processing hasn't been done."},
        {kProcessFrameCopy, "processFrameCopy Error",
         "pPlugObj->fMultiReady is false, setup for processing hasn't been done."},
        {kProcessFrameMulti, "Zor_Multi", "Error: fMultiReady == false"},
    };
    void* inputs[1] = {frame.data()};
    std::vector<uint8_t> output(frame.size());
    FrameCopyRecord record{1, inputs, output.data()};
    // Every case runs against the same not-ready instance. The flag is put back after the loop,
    // before the instance is released.
    obj->fMultiReady = false;
    for (const Case& c : cases) {
        MessageCapture capture;
        // Code 3 takes the frame, code 14 takes the copy record, and code 16 takes a
        // MultiFrameData, here the instance's own.
        void* input = c.code == kProcessFrame ? static_cast<void*>(frame.data())
                      : c.code == kProcessFrameCopy ? static_cast<void*>(&record) : static_cast<void*>(obj->fMulti);
        EXPECT_EQ(call(c.code, input), kPlugFail);
        ASSERT_EQ(MessageCapture::messages().size(), 1u);
        EXPECT_EQ(MessageCapture::messages()[0].caption, c.caption);
        EXPECT_EQ(MessageCapture::messages()[0].text, c.text);
    }
    obj->fMultiReady = true;
}

// Code 16 checks, in order: the record is not null, the instance has its own record, the
// parameters are clamped, and some input holds pixels. Each block reaches one more step and shows
// only that step's message.
TEST_F(FrameEntry, PrologueChecksInOrder) {
    {
        MessageCapture capture;
        EXPECT_EQ(call(kProcessFrameMulti, nullptr), kPlugFail);
        ASSERT_EQ(MessageCapture::messages().size(), 1u);
        EXPECT_EQ(MessageCapture::messages()[0].text, "Error: pFrameData == NULL");
    }
    {
        MessageCapture capture;
        // The instance's record is detached and passed in as the host's record, then restored at
        // once so the rest of the test and the release see it again.
        MultiFrameData* own = obj->fMulti;
        obj->fMulti = nullptr;
        EXPECT_EQ(call(kProcessFrameMulti, own), kPlugFail);
        obj->fMulti = own;
        ASSERT_EQ(MessageCapture::messages().size(), 1u);
        EXPECT_EQ(MessageCapture::messages()[0].caption, "Zor_Multi");
        EXPECT_EQ(MessageCapture::messages()[0].text, "Error: fMulti == NULL");
    }
    {
        // The instance's own record before any frame: no slot holds pixels.
        MessageCapture capture;
        // The -3.0 is clamped to 0.0 even though the call then fails for lack of input.
        fixture->set(kFixtureFxAmount, -3.0f);
        EXPECT_EQ(call(kProcessFrameMulti, obj->fMulti), kPlugFail);
        EXPECT_EQ(obj->aParams[kFixtureFxAmount].flValue, 0.0f);  // the prologue clamps first
        ASSERT_EQ(MessageCapture::messages().size(), 1u);
        EXPECT_EQ(MessageCapture::messages()[0].text, "Error: No valid input data present");
    }
}

// A host's own record and slots, of the instance's format unless a case changes it.
struct HostRecord {
    // The input gets a pattern with seed 3 and the output is prefilled with 0x55, so writes and
    // untouched bytes are both visible.
    explicit HostRecord(size_t bytes, uint32_t w, uint32_t h, uint32_t b)
        : inPixels(patternFrame(bytes, 3)), outPixels(bytes, 0x55) {
        in = FrameSlot{kSlotPixels, b, inPixels.data(), w, h, nullptr, 0, 0};
        out = FrameSlot{kSlotPixels, b, outPixels.data(), w, h, nullptr, 0, 0};
        record.nInputs = 1;
        record.nOutputs = 1;
        record.apInputs[0] = &in;
        record.apOutputs[0] = &out;
    }
    std::vector<uint8_t> inPixels, outPixels;
    FrameSlot in{}, out{};
    // The record stores the addresses of in and out, so a HostRecord must stay where it was built.
    // A copy would hold a record that still points into the original.
    MultiFrameData record{};
};

// Code 16 copies the host's slot pointers into the instance's record, not the pixels. The effect
// therefore writes straight into host.outPixels.
TEST_F(FrameEntry, HostRecordIsCopiedOverTheInstancesAndRunsTheEffect) {
    HostRecord host(obj->nFrameBytes, 5, 3, 4);
    ASSERT_EQ(call(kProcessFrameMulti, &host.record), kPlugSuccess);
    EXPECT_EQ(host.outPixels, inverted(host.inPixels));
    EXPECT_EQ(obj->fMulti->apInputs[0], &host.in);

    // Later frames of codes 3 and 14 go back to the instance's own slots; the host's stay untouched.
    auto expected = inverted(frame);
    ASSERT_EQ(call(kProcessFrame, frame.data()), kPlugSuccess);
    EXPECT_EQ(frame, expected);
    // Code 3 reloads the instance's own slots. It leaves the host's slot pointer and width as the
    // host set them.
    EXPECT_NE(obj->fMulti->apInputs[0], &host.in);
    EXPECT_EQ(host.in.pPixels, host.inPixels.data());
    EXPECT_EQ(host.in.nWidth, 5u);
}

// The host record is copied over the instance's record first, so the instance ends with zero
// inputs and the host's output slot. Only then is the missing input reported.
TEST_F(FrameEntry, HostRecordWithoutInputsIsReportedAfterTheCopy) {
    MessageCapture capture;
    HostRecord host(obj->nFrameBytes, 5, 3, 4);
    host.record.nInputs = 0;
    EXPECT_EQ(call(kProcessFrameMulti, &host.record), kPlugFail);
    EXPECT_EQ(obj->fMulti->nInputs, 0u);
    EXPECT_EQ(obj->fMulti->apOutputs[0], &host.out);
    ASSERT_EQ(MessageCapture::messages().size(), 1u);
    EXPECT_EQ(MessageCapture::messages()[0].text, "Error: No valid input data present");
}

// Each host frame is sized from its case, so the only fault is the mismatch with the instance's 5
// x 3 x 4 format. A mismatch fails silently; a null slot pointer fails with one message. None of
// them writes output or runs the effect.
TEST_F(FrameEntry, HostRecordsThatDoNotMatchTheFormatAreRefused) {
    struct Case { const char* what; uint32_t w, h, b; bool nullSlot; bool reported; };
    const Case cases[] = {
        {"narrower", 4, 3, 4, false, false},   {"taller", 5, 4, 4, false, false},
        {"3-byte pixels", 5, 3, 3, false, false}, {"2-byte pixels", 5, 3, 2, false, false},
        {"null slot pointer", 5, 3, 4, true, true},
    };
    for (const Case& c : cases) {
        MessageCapture capture;
        HostRecord host(size_t(c.w) * c.h * c.b, c.w, c.h, c.b);
        if (c.nullSlot) host.record.apOutputs[0] = nullptr;
        auto before = host.outPixels;
        EXPECT_EQ(call(kProcessFrameMulti, &host.record), kPlugFail) << c.what;
        EXPECT_EQ(host.outPixels, before) << c.what;
        EXPECT_EQ(MessageCapture::messages().size(), c.reported ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(gFixture.frames, 0);
}

// After a frame the instance's record holds its slots. Passing that same record to code 16 must
// leave the slot pointers unchanged.
TEST_F(FrameEntry, OwnRecordIsNotCopiedOverItself) {
    ASSERT_EQ(call(kProcessFrame, frame.data()), kPlugSuccess);
    FrameSlot* in = obj->fMulti->apInputs[0];
    ASSERT_EQ(call(kProcessFrameMulti, obj->fMulti), kPlugSuccess);
    EXPECT_EQ(obj->fMulti->apInputs[0], in);
}

// Large frames are copied in and out by the thread pool, block by block.
TEST_F(FrameEntry, LargeFramesCopyTheSameOnOneThreadAndMany) {
    // 701 x 403 x 4 = 1,130,012 bytes. Both the copy in and the copy out go through the thread
    // pool.
    Fixture big(701, 403, 2);  // 1.1 MB, an odd split
    ASSERT_TRUE(big.ok());
    const auto input = patternFrame(big.frameBytes(), 11);
    std::vector<uint8_t> expected = inverted(input);
    for (int team : {1, 5}) {
        test::ThreadLimit limit{size_t(team)};
        auto frame = input;
        ASSERT_EQ(big.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(frame, expected) << team;
        std::vector<uint8_t> output(input.size(), 1);
        void* inputs[1] = {const_cast<uint8_t*>(input.data())};
        FrameCopyRecord record{1, inputs, output.data()};
        // Failing frames are switched on only for the copy call, so the next loop's code 3 frame
        // succeeds. The zero fill of 1.1 MB is then checked on one thread and on five.
        gFixture.failFrames = true;
        EXPECT_EQ(big.call(kProcessFrameCopy, plugPointer(&record)).ivalue, kPlugFail);
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t b) { return b == 0; })) << team;
        gFixture.failFrames = false;
    }
}

// Depth code 1 gives 3-byte pixels with no alpha (7 x 2 x 3 = 42 bytes). So every byte is
// inverted, which is why inverted() is not used here.
TEST_F(FrameEntry, ThreeBytePixelsTravelThroughEveryCode) {
    Fixture obj24(7, 2, 1);
    ASSERT_TRUE(obj24.ok());
    auto pixels = patternFrame(7 * 2 * 3);
    std::vector<uint8_t> expected(pixels);
    for (auto& b : expected) b = uint8_t(255 - b);
    auto inPlace = pixels;
    ASSERT_EQ(obj24.processFrame(inPlace), kPlugSuccess);
    EXPECT_EQ(inPlace, expected);
    std::vector<uint8_t> output(pixels.size());
    ASSERT_EQ(obj24.processFrameCopy(pixels, output), kPlugSuccess);
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace zor::test
