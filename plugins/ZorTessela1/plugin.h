// ZorTessela1 bound to the framework: its tables and its effect body.
#pragma once

#include "effects/voronoi/tessela1.h"
#include "host/dispatch.h"
#include "plugins/ZorTessela1/tables.h"

namespace zor {

struct Tessela1 {
    using State = voronoi::Tessela1State;
    static constexpr const PluginTables& tables = kTessela1Tables;
    using Param = voronoi::Tessela1Param;
    // The fourteen table rows must match Tessela1Param's count, or compilation stops.
    static_assert(tables.params.size() == voronoi::kT1ParamCount);
    // Tessela1State is prepared for the frame format here and freed by releaseEffect.
    static void setupEffect(State& state, const FrameFormat& format) { voronoi::setupTessela1(state, format); }
    static void releaseEffect(State& state) { voronoi::releaseTessela1(state); }
    // Reports success for every frame that reaches it, without consulting the render call's
    // outcome.
    static bool renderFrame(State& state, const FrameContext& ctx) {
        voronoi::renderTessela1(state, ctx);
        return true;
    }
};

}  // namespace zor
