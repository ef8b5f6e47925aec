// ZorRimLights1 bound to the framework: its catalogue tables and its lighting effect.
#pragma once

#include "effects/gradient/rim_lights.h"
#include "effects/gradient/lighting_state.h"
#include "plugins/ZorRimLights1/tables.h"

namespace zor {

struct RimLights1 {
    using State = gradient::LightingState;
    static constexpr const PluginTables& tables = kRimLights1Tables;
    using Param = gradient::RimLights1Param;
    // The six rows of kRimLights1Params must match RimLights1Param's count, or compilation stops.
    static_assert(tables.params.size() == gradient::kRim1ParamCount);
    static void setupEffect(State& state, const FrameFormat& format) {
        // Same stepped-ring table shape as ZorGlossy1; ZorRimLights3 differs by using the linear
        // ramp.
        gradient::setupLighting(state, format, gradient::LightTableShape::kSteppedRing);
    }
    static void releaseEffect(State& state) { gradient::releaseLighting(state); }
    // The renderer's result decides whether the frame succeeds or fails.
    static bool renderFrame(State& state, const FrameContext& ctx) { return gradient::renderRimLights1(state, ctx); }
};

}  // namespace zor
