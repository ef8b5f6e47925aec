// The FreeFrame records as a host lays them out in memory, written down independently of the
// plug-ins' own header: byte offsets for a given pointer size. With 4-byte pointers these are the
// interface's published 32-bit layouts; with 8-byte pointers every pointer (and the 8-byte value
// of a parameter record) sits at its natural alignment, as 64-bit Linux hosts lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zor::platform {

struct RecordLayout {
    // information record (code 0)
    size_t infoSize, infoUniqueId, infoName, infoType;
    // extended information record (code 13)
    size_t extSize, extVersionMinor, extDescription, extAbout, extDataSize, extData;
    // parameter set record (code 8): index, then the float in a pointer-sized value
    size_t paramSetSize, paramSetValue;
    // video format record (code 11)
    size_t formatSize;
    // frame copy record (code 14)
    size_t frameCopySize, frameCopyInputs, frameCopyOutput;
    // multi-frame record (code 16) and its slots
    size_t multiSize, multiInputs, multiOutputCount, multiOutputs;
    size_t slotSize, slotBytesPerPixel, slotPixels, slotWidth, slotHeight, slotExtra, slotSpare0, slotSpare1;
};

constexpr size_t alignUp(size_t at, size_t alignment) { return (at + alignment - 1) / alignment * alignment; }

constexpr RecordLayout layoutFor(size_t p) {
    RecordLayout r{};
    r.infoSize = 32;
    r.infoUniqueId = 8;
    r.infoName = 12;
    r.infoType = 28;
    r.extVersionMinor = 4;
    r.extDescription = 8;
    r.extAbout = r.extDescription + p;
    r.extDataSize = r.extAbout + p;
    r.extData = alignUp(r.extDataSize + 4, p);
    r.extSize = r.extData + p;
    r.paramSetValue = alignUp(4, p);
    r.paramSetSize = r.paramSetValue + p;
    r.formatSize = 16;
    r.frameCopyInputs = alignUp(4, p);
    r.frameCopyOutput = r.frameCopyInputs + p;
    r.frameCopySize = r.frameCopyOutput + p;
    r.multiInputs = alignUp(4, p);
    r.multiOutputCount = r.multiInputs + 16 * p;
    r.multiOutputs = alignUp(r.multiOutputCount + 4, p);
    r.multiSize = r.multiOutputs + 16 * p;
    r.slotBytesPerPixel = 4;
    r.slotPixels = 8;
    r.slotWidth = r.slotPixels + p;
    r.slotHeight = r.slotWidth + 4;
    r.slotExtra = alignUp(r.slotHeight + 4, p);
    r.slotSpare0 = r.slotExtra + p;
    r.slotSpare1 = r.slotSpare0 + 4;
    r.slotSize = alignUp(r.slotSpare1 + 4, p);
    return r;
}

// The 32-bit sizes that 32-bit Windows hosts are built against.
constexpr RecordLayout kLayout32 = layoutFor(4);
static_assert(kLayout32.infoSize == 32 && kLayout32.extSize == 24 && kLayout32.paramSetSize == 8 &&
              kLayout32.frameCopySize == 12 && kLayout32.multiSize == 136 && kLayout32.slotSize == 32);
static_assert(kLayout32.extAbout == 12 && kLayout32.extDataSize == 16 && kLayout32.extData == 20 &&
              kLayout32.multiOutputCount == 68 && kLayout32.multiOutputs == 72 && kLayout32.slotExtra == 20 &&
              kLayout32.slotSpare1 == 28);

constexpr RecordLayout kLayout = layoutFor(sizeof(void*));

inline void putU32(uint8_t* record, size_t at, uint32_t value) { std::memcpy(record + at, &value, 4); }
inline void putF32(uint8_t* record, size_t at, float value) { std::memcpy(record + at, &value, 4); }
inline void putPointer(uint8_t* record, size_t at, const void* value) {
    std::memcpy(record + at, &value, sizeof value);
}

inline uint32_t getU32(const uint8_t* record, size_t at) {
    uint32_t value;
    std::memcpy(&value, record + at, 4);
    return value;
}
inline const void* getPointer(const uint8_t* record, size_t at) {
    const void* value;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

}  // namespace zor::platform
