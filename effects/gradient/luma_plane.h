// The luminance plane: one signed 32-bit value per pixel, in memory order, that the gradient
// lookup reads as a height field. Two formulas: the weighted luminance of the edge lights and the
// plain half-sum of the bump light.
#pragma once

#include <cstdint>

#include "effects/frame.h"

namespace zor::gradient {

// plane[p] = computeLuma(pixel p), 0..254, for every pixel of input (3- or 4-byte pixels).
void fillLumaPlane(int32_t* plane, const ImageView& input);

// plane[p] = (byte 0 + byte 1 + byte 2) >> 1, 0..382, for every pixel of input.
void fillHalfSumPlane(int32_t* plane, const ImageView& input);

}  // namespace zor::gradient
