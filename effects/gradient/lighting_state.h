// The instance fields of the four lighting effects: the luminance plane, rewritten every frame,
// and the light table, built once at set-up.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/frame.h"
#include "effects/gradient/light_table.h"
#include "effects/gradient/shade_tables.h"

namespace zor::gradient {

struct LightingState {
    std::unique_ptr<int32_t[]> pLumaPlane;   // nWidth x nHeight values, not initialised
    std::unique_ptr<int32_t[]> pLightTable;  // kLightTableSize values
    ShadeTables shadeTables;                 // the frame's shading, rewritten by every lit frame
};

// Allocates the table, then the plane for the instance's size, fills the table, then makes room for
// the shading tables of the values it holds. A failed allocation throws std::bad_alloc, which the
// instance's creation turns into a refusal.
void setupLighting(LightingState& state, const FrameFormat& format, LightTableShape shape);

// Frees the plane, then the table and the shading tables.
void releaseLighting(LightingState& state);

}  // namespace zor::gradient
