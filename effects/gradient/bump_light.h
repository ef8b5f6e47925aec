// The bump light: the half-sum luminance lit like a bump map, with the light strongest at the table
// centre, written straight into the output with the input's alpha. No work image, no mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/frame.h"
#include "effects/gradient/light_rows.h"
#include "effects/gradient/lighting_state.h"

namespace zor::gradient {

// Parameter order of the plug-in's table.
enum BumpLightParam : size_t { kBumpBlend, kBumpLightX, kBumpLightY, kBumpBase, kBumpMul, kBumpParamCount };

// light = ((255 - t) x BumpMul) >> 16.
LightFactors bumpLightFactors(std::span<const float> params, uint32_t nOrientation);

// false (refused) for a pixel size other than 3 or 4, before anything is written.
bool renderBumpLight(LightingState& state, const FrameContext& ctx);

}  // namespace zor::gradient
