// The FreeFrame 1.0 entry-point interface: the value that crosses plugMain, the records a host
// exchanges with a plug-in, function codes and result values. One header serves 32-bit Windows,
// 32-bit Linux and 64-bit Linux; the record layouts are checked for each word size below.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define FF_CALL __stdcall
#else
#define FF_CALL
#endif

#if defined(_WIN32)
#define FF_EXPORT extern "C" __declspec(dllexport)
#else
#define FF_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace zor {

// What plugMain takes and returns: a 32-bit code, a float or a pointer. On 64-bit hosts an integer
// input may carry garbage in the upper half, so integer inputs are read through ivalue only.
union PlugValue {
    uint32_t ivalue;
    float fvalue;
    void* svalue;
};

inline PlugValue plugInt(uint32_t v) {
    PlugValue r;
    r.svalue = nullptr;  // clear the upper half on 64-bit
    r.ivalue = v;
    return r;
}
inline PlugValue plugFloat(float v) {
    PlugValue r;
    r.svalue = nullptr;
    r.fvalue = v;
    return r;
}
inline PlugValue plugPointer(const void* p) {
    PlugValue r;
    r.svalue = const_cast<void*>(p);
    return r;
}

constexpr uint32_t kPlugSuccess = 0;
constexpr uint32_t kPlugFail = 0xFFFFFFFFu;

enum FunctionCode : uint32_t {
    kQueryPluginInfo = 0,
    kInitPlugin = 1,
    kDeinitPlugin = 2,
    kProcessFrame = 3,
    kCountParameters = 4,
    kQueryParameterName = 5,
    kQueryParameterDefault = 6,
    kFormatParameterDisplay = 7,
    kStoreParameter = 8,
    kReadParameter = 9,
    kQueryCapability = 10,
    kInstantiate = 11,
    kReleaseInstance = 12,
    kQueryExtendedInfo = 13,
    kProcessFrameCopy = 14,
    kQueryParameterType = 15,
    kProcessFrameMulti = 16,
};

constexpr uint32_t kParameterTypeStandard = 10;

struct PluginInfoRecord {
    uint32_t nApiMajor;
    uint32_t nApiMinor;
    char acUniqueId[4];
    char acPluginName[16];
    uint32_t nPluginType;
};

struct PluginExtInfoRecord {
    uint32_t nVersionMajor;
    uint32_t nVersionMinor;
    const char* pszDescription;
    const char* pszAbout;
    uint32_t nExtDataSize;
    void* pExtData;
};

struct ParamDefRecord {
    float flDefault;
    char szName[16];
};

struct VideoFormatRecord {
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nBitDepth;
    uint32_t nOrientation;
};

struct ParamSetRecord {
    uint32_t nIndex;
    PlugValue value;  // the float travels in value.fvalue
};

struct ParamValueRecord {
    float flValue;
    char szDisplay[16];
};

struct FrameCopyRecord {
    uint32_t nInputFrames;
    void** ppInputFrames;
    void* pOutputFrame;
};

constexpr uint32_t kSlotEmpty = 1;
constexpr uint32_t kSlotPixels = 1001;
constexpr uint32_t kMaxSlots = 16;

struct FrameSlot {
    uint32_t nState;
    uint32_t nBytesPerPixel;
    uint8_t* pPixels;
    uint32_t nWidth;
    uint32_t nHeight;
    void* pExtraBuffer;
    uint32_t nSpare0;
    uint32_t nSpare1;
};

struct MultiFrameData {
    uint32_t nInputs;
    FrameSlot* apInputs[kMaxSlots];
    uint32_t nOutputs;
    FrameSlot* apOutputs[kMaxSlots];
};

// Sizes and offsets the host relies on. On 32-bit targets these are the interface's published
// layouts; on 64-bit every pointer takes its natural 8-byte alignment, as 64-bit Linux hosts expect.
static_assert(sizeof(PluginInfoRecord) == 32 && offsetof(PluginInfoRecord, acUniqueId) == 8 &&
              offsetof(PluginInfoRecord, acPluginName) == 12 &&
              offsetof(PluginInfoRecord, nPluginType) == 28);
static_assert(sizeof(ParamDefRecord) == 20 && offsetof(ParamDefRecord, szName) == 4);
static_assert(sizeof(ParamValueRecord) == 20 && offsetof(ParamValueRecord, szDisplay) == 4);
static_assert(sizeof(VideoFormatRecord) == 16 && offsetof(VideoFormatRecord, nOrientation) == 12);
static_assert(sizeof(float) == 4 && sizeof(uint32_t) == 4);

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PlugValue) == 4);
static_assert(sizeof(PluginExtInfoRecord) == 24 && offsetof(PluginExtInfoRecord, pszDescription) == 8 &&
              offsetof(PluginExtInfoRecord, pszAbout) == 12 &&
              offsetof(PluginExtInfoRecord, nExtDataSize) == 16 &&
              offsetof(PluginExtInfoRecord, pExtData) == 20);
static_assert(sizeof(ParamSetRecord) == 8 && offsetof(ParamSetRecord, value) == 4);
static_assert(sizeof(FrameCopyRecord) == 12 && offsetof(FrameCopyRecord, ppInputFrames) == 4 &&
              offsetof(FrameCopyRecord, pOutputFrame) == 8);
static_assert(sizeof(MultiFrameData) == 136 && offsetof(MultiFrameData, apInputs) == 4 &&
              offsetof(MultiFrameData, nOutputs) == 68 && offsetof(MultiFrameData, apOutputs) == 72);
static_assert(sizeof(FrameSlot) == 32 && offsetof(FrameSlot, pPixels) == 8 &&
              offsetof(FrameSlot, nWidth) == 12 && offsetof(FrameSlot, nHeight) == 16 &&
              offsetof(FrameSlot, pExtraBuffer) == 20 && offsetof(FrameSlot, nSpare0) == 24 &&
              offsetof(FrameSlot, nSpare1) == 28);
#else
static_assert(sizeof(PlugValue) == 8);
static_assert(sizeof(PluginExtInfoRecord) == 40 && offsetof(PluginExtInfoRecord, pszDescription) == 8 &&
              offsetof(PluginExtInfoRecord, pszAbout) == 16 &&
              offsetof(PluginExtInfoRecord, nExtDataSize) == 24 &&
              offsetof(PluginExtInfoRecord, pExtData) == 32);
static_assert(sizeof(ParamSetRecord) == 16 && offsetof(ParamSetRecord, value) == 8);
static_assert(sizeof(FrameCopyRecord) == 24 && offsetof(FrameCopyRecord, ppInputFrames) == 8 &&
              offsetof(FrameCopyRecord, pOutputFrame) == 16);
static_assert(sizeof(MultiFrameData) == 272 && offsetof(MultiFrameData, apInputs) == 8 &&
              offsetof(MultiFrameData, nOutputs) == 136 && offsetof(MultiFrameData, apOutputs) == 144);
static_assert(sizeof(FrameSlot) == 40 && offsetof(FrameSlot, pPixels) == 8 &&
              offsetof(FrameSlot, nWidth) == 16 && offsetof(FrameSlot, nHeight) == 20 &&
              offsetof(FrameSlot, pExtraBuffer) == 24 && offsetof(FrameSlot, nSpare0) == 32 &&
              offsetof(FrameSlot, nSpare1) == 36);
#endif

}  // namespace zor
