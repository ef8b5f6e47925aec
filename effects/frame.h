// What an effect body sees of a frame: plain image views and the instance's format, never the
// host's records. The framework checks every view before an effect runs, so an effect may rely on
// input, output and work image all holding nWidth x nHeight pixels of nBytesPerPixel bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zor {

struct ImageView {
    uint8_t* pPixels = nullptr;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nBytesPerPixel = 0;

    size_t rowBytes() const { return size_t(nWidth) * nBytesPerPixel; }
    size_t byteCount() const { return rowBytes() * nHeight; }
    uint8_t* row(uint32_t y) const { return pPixels + size_t(y) * rowBytes(); }
};

// The instance's format, fixed at creation. nBytesPerPixel is 3 or 4.
struct FrameFormat {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nBytesPerPixel = 0;
    uint32_t nOrientation = 0;
};

// One frame handed to an effect: input slot 0, output slot 0, the instance's work image, and the
// parameter values already clamped to 0..1 (a NaN passes the clamp; each effect decides its meaning).
struct FrameContext {
    ImageView input;
    ImageView output;
    ImageView work;
    FrameFormat format;
    std::span<const float> params;
};

// A parameter value with a NaN read as 0: the one guard every parameter mapping goes through, so
// that a host's NaN never reaches an integer conversion, a count or a value kept across frames.
inline float nanAsZero(float value) { return value == value ? value : 0.0f; }

// trunc(value x scale) in float arithmetic, as the parameters are mapped; a NaN maps to 0.
inline int32_t scaleParam(float value, float scale) { return static_cast<int32_t>(nanAsZero(value * scale)); }

}  // namespace zor
