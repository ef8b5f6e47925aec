// ZorRimLights3 bound to the framework: its catalogue tables and its lighting effect.
#pragma once

#include "effects/gradient/rim_lights.h"
#include "effects/gradient/lighting_state.h"
#include "plugins/ZorRimLights3/tables.h"

namespace zor {

struct RimLights3 {
    using State = gradient::LightingState;
    static constexpr const PluginTables& tables = kRimLights3Tables;
    using Param = gradient::RimLights3Param;
    // Compilation fails unless the eight table rows match RimLights3Param's count.
    static_assert(tables.params.size() == gradient::kRim3ParamCount);
    static void setupEffect(State& state, const FrameFormat& format) {
        // The linear-ramp table shape sets this plug-in apart from ZorRimLights1 and ZorGlossy1,
        // which build the stepped ring.
        gradient::setupLighting(state, format, gradient::LightTableShape::kLinearRamp);
    }
    static void releaseEffect(State& state) { gradient::releaseLighting(state); }
    // The renderer's result decides whether the frame succeeds.
    static bool renderFrame(State& state, const FrameContext& ctx) { return gradient::renderRimLights3(state, ctx); }
};

}  // namespace zor
