// ZorGlossy1 bound to the framework: its catalogue tables and its lighting effect.
#pragma once

#include "effects/gradient/bump_light.h"
#include "effects/gradient/lighting_state.h"
#include "plugins/ZorGlossy1/tables.h"

namespace zor {

struct Glossy1 {
    using State = gradient::LightingState;
    static constexpr const PluginTables& tables = kGlossy1Tables;
    using Param = gradient::BumpLightParam;
    // Adding a row to kGlossy1Params without a matching BumpLightParam entry, or the reverse,
    // stops compilation here.
    static_assert(tables.params.size() == gradient::kBumpParamCount);
    static void setupEffect(State& state, const FrameFormat& format) {
        // The stepped-ring table shape is the one ZorRimLights1 also builds, and releaseLighting
        // frees it again.
        gradient::setupLighting(state, format, gradient::LightTableShape::kSteppedRing);
    }
    static void releaseEffect(State& state) { gradient::releaseLighting(state); }
    // The renderer's own result becomes the frame's outcome.
    static bool renderFrame(State& state, const FrameContext& ctx) { return gradient::renderBumpLight(state, ctx); }
};

}  // namespace zor
