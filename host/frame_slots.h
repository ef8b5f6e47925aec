// The instance's multi-frame record and its 32 slots, and the two slot steps of the frame entry
// points. The instance owns exactly these slots and their pixel buffers; a host's record copied
// over the instance's (code 16) may name slots of the host's, which are never freed or resized.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/freeframe.h"

namespace zor {

struct OwnedSlots {
    MultiFrameData record{};
    FrameSlot aInputs[kMaxSlots]{};
    FrameSlot aOutputs[kMaxSlots]{};
};

// Empty slots with no buffers, counts 0, every pointer of the record naming one of our slots.
void initOwnedSlots(OwnedSlots& slots);

// Points the record back at our own slots after a host's record was copied over it.
void reclaimOwnedSlots(OwnedSlots& slots);

// Frees every buffer our slots hold and empties them.
void releaseOwnedSlots(OwnedSlots& slots);

// Keeps the slot's buffer while it already has this format, else reallocates it (std::bad_alloc on
// failure, leaving the slot empty), then copies frameBytes bytes from source.
void loadSlot(FrameSlot& slot, const void* source, uint32_t width, uint32_t height,
              uint32_t bytesPerPixel, size_t frameBytes, uint32_t state);

void emptySlot(FrameSlot& slot);

inline bool slotHasPixels(const FrameSlot* slot) { return slot != nullptr && slot->pPixels != nullptr; }

// width x height x bytesPerPixel, or 0 with ok = false when it does not fit size_t.
size_t checkedFrameBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool& ok);

}  // namespace zor
