/*
 * Sets up and frees one instance's lighting buffers, and the shading tables derived from its light
 * table.
 */
#include "effects/gradient/lighting_state.h"

#include <cstddef>

namespace zor::gradient {

void setupLighting(LightingState& state, const FrameFormat& format, LightTableShape shape) {
    state.pLightTable.reset(new int32_t[kLightTableSize]);
    state.pLumaPlane.reset(new int32_t[size_t(format.nWidth) * format.nHeight]);
    buildLightTable(state.pLightTable.get(), shape);
    // This must follow buildLightTable, because the shading tables take their row count from the
    // largest value in the filled table.
    setupShadeTables(state.shadeTables, state.pLightTable.get());
}

void releaseLighting(LightingState& state) {
    state.pLumaPlane.reset();
    state.pLightTable.reset();
    state.shadeTables = ShadeTables{};
}

}  // namespace zor::gradient
