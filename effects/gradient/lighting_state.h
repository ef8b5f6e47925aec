// The instance fields of the four lighting effects: the luminance plane, rewritten every frame,
// and the light table, built once at set-up.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/frame.h"
#include "effects/gradient/light_table.h"

namespace zor::gradient {

struct LightingState {
    std::unique_ptr<int32_t[]> pLumaPlane;   // nWidth x nHeight values, not initialised
    std::unique_ptr<int32_t[]> pLightTable;  // kLightTableSize values
};

// Allocates the table, then the plane for the instance's size, then fills the table. A failed
// allocation throws std::bad_alloc, which the instance's creation turns into a refusal.
void setupLighting(LightingState& state, const FrameFormat& format, LightTableShape shape);

// Frees the plane, then the table.
void releaseLighting(LightingState& state);

}  // namespace zor::gradient
