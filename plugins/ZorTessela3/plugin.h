// ZorTessela3 bound to the framework: its tables and its effect body.
#pragma once

#include "effects/voronoi/tessela3.h"
#include "host/dispatch.h"
#include "plugins/ZorTessela3/tables.h"

namespace zor {

struct Tessela3 {
    using State = voronoi::Tessela3State;
    static constexpr const PluginTables& tables = kTessela3Tables;
    using Param = voronoi::Tessela3Param;
    // The seven table rows must match Tessela3Param's count, or compilation stops.
    static_assert(tables.params.size() == voronoi::kT3ParamCount);
    // Tessela3State is prepared for the frame format here and freed by releaseEffect.
    static void setupEffect(State& state, const FrameFormat& format) { voronoi::setupTessela3(state, format); }
    static void releaseEffect(State& state) { voronoi::releaseTessela3(state); }
    // Success is reported for every frame reaching here; renderTessela3's outcome is not
    // consulted.
    static bool renderFrame(State& state, const FrameContext& ctx) {
        voronoi::renderTessela3(state, ctx);
        return true;
    }
};

}  // namespace zor
