// Instance creation and release (codes 11 and 12), with the effect's own set-up and release hooks.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>

#include "host/plug_obj.h"

namespace zor {

template <class Traits>
void releaseInstanceParts(PlugObj<Traits>& obj) {
    std::free(obj.pWorkBuffer);
    obj.pWorkBuffer = nullptr;
    if (obj.fMultiReady) {
        // Only our own slots are freed: a host's record copied over ours names buffers we never
        // allocated.
        releaseOwnedSlots(obj.ownSlots);
        obj.fMulti = nullptr;
        obj.fMultiReady = false;
    }
    if constexpr (requires { Traits::releaseEffect(obj.effect); }) Traits::releaseEffect(obj.effect);
}

template <class Traits>
struct InstanceDeleter {
    void operator()(PlugObj<Traits>* obj) const {
        releaseInstanceParts(*obj);
        delete obj;
    }
};

// The new instance, or nullptr for a refused format, a size that overflows, or a failed allocation;
// an instance whose creation was cut short is released, never handed out.
template <class Traits>
PlugObj<Traits>* instantiate(const VideoFormatRecord* format) {
    if (format == nullptr) return nullptr;
    if (format->nBitDepth != 1 && format->nBitDepth != 2) return nullptr;
    std::unique_ptr<PlugObj<Traits>, InstanceDeleter<Traits>> obj(new PlugObj<Traits>());
    obj->nWidth = format->nWidth;
    obj->nHeight = format->nHeight;
    obj->nBitDepth = format->nBitDepth;
    obj->nOrientation = format->nOrientation;
    bool sizeOk = false;
    obj->nFrameBytes = checkedFrameBytes(obj->nWidth, obj->nHeight, obj->bytesPerPixel(), sizeOk);
    if (!sizeOk) return nullptr;
    obj->pWorkBuffer = static_cast<uint8_t*>(std::calloc(obj->nFrameBytes > 0 ? obj->nFrameBytes : 1, 1));
    if (obj->pWorkBuffer == nullptr) return nullptr;
    for (size_t i = 0; i < kParamCount<Traits>; ++i) obj->aParams[i].flValue = Traits::tables.params[i].flDefault;
    initOwnedSlots(obj->ownSlots);
    obj->fMulti = &obj->ownSlots.record;
    obj->fMultiReady = true;
    if constexpr (requires { Traits::setupEffect(obj->effect, obj->format()); })
        Traits::setupEffect(obj->effect, obj->format());
    return obj.release();
}

template <class Traits>
uint32_t releaseInstance(PlugObj<Traits>* obj) {
    if (obj == nullptr) return kPlugFail;
    InstanceDeleter<Traits>{}(obj);
    return kPlugSuccess;
}

}  // namespace zor
