// ZorTessela2 bound to the framework: its tables and its effect body.
#pragma once

#include "effects/voronoi/tessela2.h"
#include "host/dispatch.h"
#include "plugins/ZorTessela2/tables.h"

namespace zor {

struct Tessela2 {
    using State = voronoi::Tessela2State;
    static constexpr const PluginTables& tables = kTessela2Tables;
    using Param = voronoi::Tessela2Param;
    // The five table rows must match Tessela2Param's count, or compilation stops.
    static_assert(tables.params.size() == voronoi::kT2ParamCount);
    // Tessela2State is prepared for the frame format here and freed by releaseEffect.
    static void setupEffect(State& state, const FrameFormat& format) { voronoi::setupTessela2(state, format); }
    static void releaseEffect(State& state) { voronoi::releaseTessela2(state); }
    // Reports success for every frame that reaches it; renderTessela2's outcome is not consulted.
    static bool renderFrame(State& state, const FrameContext& ctx) {
        voronoi::renderTessela2(state, ctx);
        return true;
    }
};

}  // namespace zor
