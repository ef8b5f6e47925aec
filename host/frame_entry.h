// The frame entry points: code 3 (one frame in place), code 14 (input frames and an output frame)
// and code 16 (a host's own multi-frame record), and the checks that open every processFrameMulti.
#pragma once

#include <cstring>
#include <new>

#include "host/frame_copy.h"
#include "host/message_box.h"
#include "host/plug_obj.h"

namespace zor {

inline constexpr const char* kNotReadyText =
    "pPlugObj->fMultiReady is false, setup for processing hasn't been done.";
inline constexpr const char* kMultiCaption = "Zor_Multi";

// Values above 1 become 1, then values below 0 become 0; NaN passes unchanged.
inline void clampParameters(ParamValueRecord* params, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (params[i].flValue > 1.0f) params[i].flValue = 1.0f;
        if (params[i].flValue < 0.0f) params[i].flValue = 0.0f;
    }
}

// Slot 0 of a host's record must hold exactly the instance's format: effects size every read and
// write by it, and a record that claims anything else is refused rather than trusted.
inline bool slotMatchesFormat(const FrameSlot* slot, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
    return slot->nWidth == width && slot->nHeight == height && slot->nBytesPerPixel == bytesPerPixel;
}

template <class Traits>
uint32_t processFrameMulti(PlugObj<Traits>& obj, MultiFrameData* pFrameData) {
    clampParameters(obj.aParams, kParamCount<Traits>);
    if (!obj.fMultiReady) {
        showMessage(kMultiCaption, "Error: fMultiReady == false");
        return kPlugFail;
    }
    if (obj.fMulti == nullptr) {
        showMessage(kMultiCaption, "Error: fMulti == NULL");
        return kPlugFail;
    }
    if (pFrameData == nullptr) {
        showMessage(kMultiCaption, "Error: pFrameData == NULL");
        return kPlugFail;
    }
    MultiFrameData& multi = *obj.fMulti;
    if (pFrameData != obj.fMulti) std::memcpy(&multi, pFrameData, sizeof(MultiFrameData));
    if (multi.nInputs == 0 || multi.nOutputs == 0 || !slotHasPixels(multi.apInputs[0]) ||
        !slotHasPixels(multi.apOutputs[0])) {
        showMessage(kMultiCaption, "Error: No valid input data present");
        return kPlugFail;
    }
    const FrameSlot* in = multi.apInputs[0];
    const FrameSlot* out = multi.apOutputs[0];
    const uint32_t b = obj.bytesPerPixel();
    if (!slotMatchesFormat(in, obj.nWidth, obj.nHeight, b) || !slotMatchesFormat(out, obj.nWidth, obj.nHeight, b))
        return kPlugFail;

    float values[kParamCount<Traits> > 0 ? kParamCount<Traits> : 1];
    for (size_t i = 0; i < kParamCount<Traits>; ++i) values[i] = obj.aParams[i].flValue;
    FrameContext ctx;
    ctx.format = obj.format();
    ctx.input = ImageView{in->pPixels, obj.nWidth, obj.nHeight, b};
    ctx.output = ImageView{out->pPixels, obj.nWidth, obj.nHeight, b};
    ctx.work = ImageView{obj.pWorkBuffer, obj.nWidth, obj.nHeight, b};
    ctx.params = std::span<const float>(values, kParamCount<Traits>);
    return Traits::renderFrame(obj.effect, ctx) ? kPlugSuccess : kPlugFail;
}

// Code 3: the host's frame goes into input and output slot 0, the effect runs, output slot 0
// comes back. On failure the host's frame is left as it was.
template <class Traits>
uint32_t processFrame(PlugObj<Traits>& obj, void* frame) {
    if (!obj.fMultiReady) {
        showMessage("processFrame Error", kNotReadyText);
        return kPlugFail;
    }
    if (frame == nullptr || obj.fMulti == nullptr) return kPlugFail;
    const uint32_t b = obj.bytesPerPixel();
    clampParameters(obj.aParams, kParamCount<Traits>);
    reclaimOwnedSlots(obj.ownSlots);
    MultiFrameData& multi = *obj.fMulti;
    multi.nInputs = 1;
    loadSlot(*multi.apInputs[0], frame, obj.nWidth, obj.nHeight, b, obj.nFrameBytes, kSlotPixels);
    for (uint32_t i = 1; i < kMaxSlots; ++i) emptySlot(*multi.apInputs[i]);
    multi.nOutputs = 1;
    loadSlot(*multi.apOutputs[0], frame, obj.nWidth, obj.nHeight, b, obj.nFrameBytes, kSlotPixels);
    for (uint32_t i = 1; i < kMaxSlots; ++i) emptySlot(*multi.apOutputs[i]);

    const uint32_t r = processFrameMulti(obj, obj.fMulti);
    if (r != kPlugSuccess) return r;
    const FrameSlot* out = obj.fMulti->apOutputs[0];
    if (slotHasPixels(out)) {
        copyFrame(frame, out->pPixels, obj.nFrameBytes);
    } else {
        clearFrame(frame, obj.nFrameBytes);
    }
    return kPlugSuccess;
}

// Code 14: the first input frame and the host's output frame go into slot 0 of each side; on
// success output slot 0 comes back, on failure the output frame is zero-filled, also when memory
// for a slot or for the effect's work ran out.
template <class Traits>
uint32_t processFrameCopy(PlugObj<Traits>& obj, const FrameCopyRecord* record) {
    if (!obj.fMultiReady) {
        showMessage("processFrameCopy Error", kNotReadyText);
        return kPlugFail;
    }
    if (record == nullptr || record->nInputFrames == 0 || record->ppInputFrames == nullptr ||
        record->ppInputFrames[0] == nullptr || record->pOutputFrame == nullptr || obj.fMulti == nullptr)
        return kPlugFail;
    const uint32_t b = obj.bytesPerPixel();
    clampParameters(obj.aParams, kParamCount<Traits>);
    reclaimOwnedSlots(obj.ownSlots);
    MultiFrameData& multi = *obj.fMulti;
    uint32_t r = kPlugFail;
    try {
        multi.nInputs = 1;
        loadSlot(*multi.apInputs[0], record->ppInputFrames[0], obj.nWidth, obj.nHeight, b, obj.nFrameBytes,
                 kSlotPixels);
        for (uint32_t i = 1; i < kMaxSlots; ++i) emptySlot(*multi.apInputs[i]);
        multi.nOutputs = 1;
        loadSlot(*multi.apOutputs[0], record->pOutputFrame, obj.nWidth, obj.nHeight, b, obj.nFrameBytes,
                 kSlotPixels);
        for (uint32_t i = 1; i < kMaxSlots; ++i) emptySlot(*multi.apOutputs[i]);
        r = processFrameMulti(obj, obj.fMulti);
    } catch (const std::bad_alloc&) {
        r = kPlugFail;
    }
    const FrameSlot* out = obj.fMulti->apOutputs[0];
    if (r == kPlugSuccess && slotHasPixels(out)) {
        copyFrame(record->pOutputFrame, out->pPixels, obj.nFrameBytes);
        return kPlugSuccess;
    }
    clearFrame(record->pOutputFrame, obj.nFrameBytes);
    return r;
}

}  // namespace zor
