/*
 * Manages an instance's own input and output slots, whose pixel buffers come from malloc, are
 * reused while the frame size stays the same and are freed by emptySlot. initOwnedSlots sets the
 * slots empty and points the record at them, reclaimOwnedSlots points the record back at them
 * before each frame whatever it holds by then, and releaseOwnedSlots frees every buffer.
 */
#include "host/frame_slots.h"

#include "host/frame_copy.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace zor {

void initOwnedSlots(OwnedSlots& slots) {
    slots.record.nInputs = 0;
    slots.record.nOutputs = 0;
    for (uint32_t i = 0; i < kMaxSlots; ++i) {
        // These assignments overwrite without freeing, so this is for slots that hold no buffer
        // yet.
        slots.aInputs[i] = FrameSlot{kSlotEmpty, 0, nullptr, 0, 0, nullptr, 0, 0};
        slots.aOutputs[i] = FrameSlot{kSlotEmpty, 0, nullptr, 0, 0, nullptr, 0, 0};
    }
    reclaimOwnedSlots(slots);
}

void reclaimOwnedSlots(OwnedSlots& slots) {
    for (uint32_t i = 0; i < kMaxSlots; ++i) {
        slots.record.apInputs[i] = &slots.aInputs[i];
        slots.record.apOutputs[i] = &slots.aOutputs[i];
    }
}

void releaseOwnedSlots(OwnedSlots& slots) {
    for (uint32_t i = 0; i < kMaxSlots; ++i) {
        emptySlot(slots.aInputs[i]);
        emptySlot(slots.aOutputs[i]);
    }
}

void emptySlot(FrameSlot& slot) {
    slot.nState = kSlotEmpty;
    if (slot.pPixels != nullptr) {
        // A buffer shared by both pointers is freed once; otherwise both are freed, and freeing a
        // null extra buffer does nothing.
        if (slot.pPixels == slot.pExtraBuffer) {
            std::free(slot.pPixels);
        } else {
            std::free(slot.pPixels);
            std::free(slot.pExtraBuffer);
        }
        slot.pPixels = nullptr;
        slot.pExtraBuffer = nullptr;
    }
    slot.nWidth = 0;
    slot.nHeight = 0;
    slot.nBytesPerPixel = 0;
    slot.nSpare0 = 0;
    slot.nSpare1 = 0;
}

void loadSlot(FrameSlot& slot, const void* source, uint32_t width, uint32_t height,
              uint32_t bytesPerPixel, size_t frameBytes, uint32_t state) {
    // A 640x480 slot of 4 bytes per pixel, loaded again at 640x480x4, keeps its buffer; any other
    // size empties it and allocates anew.
    const bool reusable = slot.pPixels != nullptr && slot.nWidth == width && slot.nHeight == height &&
                          slot.nBytesPerPixel == bytesPerPixel;
    if (!reusable) {
        emptySlot(slot);
        // A zero-sized frame still gets a buffer, so that the slot counts as holding pixels.
        auto* pixels = static_cast<uint8_t*>(std::malloc(frameBytes > 0 ? frameBytes : 1));
        // The slot is already empty here; processFrameCopy catches this and zero-fills the host's
        // output frame.
        if (pixels == nullptr) throw std::bad_alloc();
        slot.pPixels = pixels;
    }
    slot.nState = state;
    slot.nBytesPerPixel = bytesPerPixel;
    slot.nWidth = width;
    slot.nHeight = height;
    if (frameBytes > 0) copyFrame(slot.pPixels, source, frameBytes);
    slot.pExtraBuffer = nullptr;
    slot.nSpare0 = 0;
    slot.nSpare1 = 0;
}

// Returns width*height*bytesPerPixel, for example 1920*1080*4 = 8294400, or 0 with ok false when
// either multiplication overflows size_t.
size_t checkedFrameBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool& ok) {
    size_t pixels = 0;
    size_t bytes = 0;
    ok = !__builtin_mul_overflow(size_t(width), size_t(height), &pixels) &&
         !__builtin_mul_overflow(pixels, size_t(bytesPerPixel), &bytes);
    return ok ? bytes : 0;
}

}  // namespace zor
