// Parameter mappings shared by the lighting effects. Parameters arrive clamped to 0..1, except
// that a NaN passes the clamp: every mapping here reads a NaN as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/frame.h"

namespace zor::gradient {

inline float paramValue(std::span<const float> params, size_t index) { return nanAsZero(params[index]); }

// trunc(value x scale), in float like every parameter product.
inline int32_t paramFactor(std::span<const float> params, size_t index, float scale) {
    return scaleParam(paramValue(params, index), scale);
}

// The light's table column or row, 112..144, 128 in the middle: trunc((value - 0.5) x 32 + 128).
inline int32_t lightOffset(float value) { return int32_t((value - 0.5f) * 32.0f + 128.0f); }

// The same, mirrored: trunc((0.5 - value) x 32 + 128), for frames stored bottom row first.
inline int32_t mirroredLightOffset(float value) { return int32_t((0.5f - value) * 32.0f + 128.0f); }

inline constexpr uint32_t kOrientationMirrored = 2;

// The table row of the light: Light Y's offset, mirrored under orientation 2.
inline int32_t lightRowOffset(float lightY, uint32_t nOrientation) {
    return nOrientation == kOrientationMirrored ? mirroredLightOffset(lightY) : lightOffset(lightY);
}

// "Delay Switch" freezes the work image above 0.5; a NaN is not above 0.5.
inline bool delaySwitchOn(std::span<const float> params, size_t index) { return params[index] > 0.5f; }

}  // namespace zor::gradient
