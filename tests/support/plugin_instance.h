// One plug-in instance driven the way a host drives it, through any entry point with plugMain's
// signature (a loaded library's plugMain, or a plug-in's dispatcher in-process): created by code 11,
// given parameters by code 8 and frames by codes 3, 14 and 16, and released by code 12 when the
// driver goes out of scope, also when an assertion ends the scope early.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/freeframe.h"

namespace zor::test {

using PlugMainFn = PlugValue (*)(uint32_t, PlugValue, void*);

// The format record's bit depth for 3- or 4-byte pixels.
inline uint32_t bitDepthFor(uint32_t bytesPerPixel) { return bytesPerPixel == 4 ? 2 : 1; }

class PluginInstance {
public:
    PluginInstance(PlugMainFn plugMain, uint32_t width, uint32_t height, uint32_t bitDepth, uint32_t orientation = 1)
        : pPlugMain(plugMain), nWidth(width), nHeight(height), nBitDepth(bitDepth) {
        VideoFormatRecord format{width, height, bitDepth, orientation};
        const PlugValue created = pPlugMain(kInstantiate, plugPointer(&format), nullptr);
        if (created.ivalue != kPlugFail) pInstance = created.svalue;
    }
    ~PluginInstance() { release(); }
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // false when code 11 refused the format.
    bool ok() const { return pInstance != nullptr; }
    void* handle() const { return pInstance; }
    uint32_t bytesPerPixel() const { return nBitDepth == 2 ? 4 : 3; }

    PlugValue call(uint32_t code, PlugValue input) const { return pPlugMain(code, input, pInstance); }

    // Code 8 by position, for tests that walk every parameter or name one out of range.
    uint32_t store(uint32_t index, float value) const {
        ParamSetRecord record{};
        record.nIndex = index;
        record.value = plugFloat(value);
        return call(kStoreParameter, plugPointer(&record)).ivalue;
    }

    // Code 3: the frame is changed in place.
    uint32_t processFrame(std::vector<uint8_t>& frame) const {
        return call(kProcessFrame, plugPointer(frame.data())).ivalue;
    }
    // Code 3 on a copy of input; returns the output.
    std::vector<uint8_t> render(const std::vector<uint8_t>& input) const {
        std::vector<uint8_t> frame = input;
        EXPECT_EQ(processFrame(frame), kPlugSuccess);
        return frame;
    }
    // Code 14 with one input frame.
    uint32_t processFrameCopy(std::vector<uint8_t>& input, std::vector<uint8_t>& output) const {
        void* inputs[1] = {input.data()};
        FrameCopyRecord record{1, inputs, output.data()};
        return call(kProcessFrameCopy, plugPointer(&record)).ivalue;
    }
    // Code 16 with a host's own record and one slot each way.
    uint32_t processFrameMulti(std::vector<uint8_t>& input, std::vector<uint8_t>& output) const {
        FrameSlot in{kSlotPixels, bytesPerPixel(), input.data(), nWidth, nHeight, nullptr, 0, 0};
        FrameSlot out{kSlotPixels, bytesPerPixel(), output.data(), nWidth, nHeight, nullptr, 0, 0};
        MultiFrameData record{};
        record.nInputs = 1;
        record.nOutputs = 1;
        record.apInputs[0] = &in;
        record.apOutputs[0] = &out;
        return call(kProcessFrameMulti, plugPointer(&record)).ivalue;
    }
    // One frame through code 3 (out becomes a copy of in, changed in place), 14 or 16.
    uint32_t processWithCode(int code, std::vector<uint8_t>& in, std::vector<uint8_t>& out) const {
        if (code == 14) return processFrameCopy(in, out);
        if (code == 16) return processFrameMulti(in, out);
        out = in;
        return processFrame(out);
    }

    // Code 12 now rather than at the end of the scope: its answer, or kPlugFail without an instance.
    uint32_t release() {
        if (pInstance == nullptr) return kPlugFail;
        const uint32_t released = call(kReleaseInstance, plugInt(0)).ivalue;
        pInstance = nullptr;
        return released;
    }

private:
    PlugMainFn pPlugMain;
    void* pInstance = nullptr;
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nBitDepth;
};

}  // namespace zor::test
