/*
 * Drives a plug-in instance over a fixed number of frames through one of three frame calls.
 * renderFrames owns a working frame, an output buffer and the records each call needs. Before
 * every call it rewrites the working frame from the input, then passes the call's result frame to
 * the callback. Any answer other than kPlugSuccess ends the render with a PluginFailure.
 */
#include "tools/frame_render.h"

#include <algorithm>
#include <array>
#include <string>

namespace ffhost {
namespace {

using zor::FrameSlot;

// Describes the image's pixel buffer as a filled slot; the pointer holds only while the image's
// vector is not resized.
FrameSlot slotWithPixels(Image& image) {
    return FrameSlot{
        zor::kSlotPixels, image.nBytesPerPixel, image.aPixels.data(), image.nWidth, image.nHeight, nullptr, 0, 0};
}

const char* codeName(uint32_t code) {
    switch (code) {
        case zor::kProcessFrame: return "processFrame";
        case zor::kProcessFrameCopy: return "processFrameCopy";
        case zor::kProcessFrameMulti: return "processFrameMulti";
        default: return "frame call";
    }
}

// The record of code 16 and the slots it names: slot 0 of each side holds a frame, the other 15 are
// empty. The plug-in may keep pointers to them until its next call, so they live as long as the
// render, and every frame hands them over afresh.
struct HostMultiFrame {
    std::array<FrameSlot, zor::kMaxSlots> aInputs{};
    std::array<FrameSlot, zor::kMaxSlots> aOutputs{};
    zor::MultiFrameData record{};

    // Refilled before each frame because the plug-in may have changed the slots or the record
    // during its previous call.
    void reset(Image& input, Image& output) {
        aInputs.fill(FrameSlot{});
        aOutputs.fill(FrameSlot{});
        for (FrameSlot& slot : aInputs) slot.nState = zor::kSlotEmpty;
        for (FrameSlot& slot : aOutputs) slot.nState = zor::kSlotEmpty;
        aInputs[0] = slotWithPixels(input);
        aOutputs[0] = slotWithPixels(output);
        record.nInputs = 1;
        record.nOutputs = 1;
        for (uint32_t i = 0; i < zor::kMaxSlots; ++i) {
            record.apInputs[i] = &aInputs[i];
            record.apOutputs[i] = &aOutputs[i];
        }
    }
};

}  // namespace

void renderFrames(const PluginInstance& instance, const Image& input, const RenderJob& job,
                  const std::function<void(uint32_t, const Image&)>& onFrame) {
    Image frame = input;
    Image output = makeImage(input.nWidth, input.nHeight, input.nBytesPerPixel);
    HostMultiFrame multi;
    // The copy record points into frame and output only once; this works because std::copy below
    // rewrites the buffers in place without reallocating them.
    void* inputFrames[1] = {frame.aPixels.data()};
    zor::FrameCopyRecord copy{1, inputFrames, output.aPixels.data()};

    for (uint32_t n = 1; n <= job.nFrames; ++n) {
        std::copy(input.aPixels.begin(), input.aPixels.end(), frame.aPixels.begin());
        zor::PlugValue r;
        if (job.nCode == zor::kProcessFrame) {
            r = instance.call(zor::kProcessFrame, zor::plugPointer(frame.aPixels.data()));
        } else if (job.nCode == zor::kProcessFrameCopy) {
            r = instance.call(zor::kProcessFrameCopy, zor::plugPointer(&copy));
        } else {
            multi.reset(frame, output);
            r = instance.call(zor::kProcessFrameMulti, zor::plugPointer(&multi.record));
        }
        if (r.ivalue != zor::kPlugSuccess)
            throw PluginFailure(std::string(codeName(job.nCode)) + " (code " + std::to_string(job.nCode) +
                                ") returned " + (isPlugFail(r) ? std::string("kPlugFail") : std::to_string(r.ivalue)) +
                                " on frame " + std::to_string(n) + " of " + std::to_string(job.nFrames));
        // In place, the result is the working frame itself; otherwise it is the host's output
        // buffer.
        onFrame(n, job.nCode == zor::kProcessFrame ? frame : output);
    }
}

}  // namespace ffhost
