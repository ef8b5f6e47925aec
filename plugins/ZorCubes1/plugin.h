// ZorCubes1 bound to the framework: the voxel extrusion effect, with no state of its own beyond the
// framework's work image.
#pragma once

#include "effects/voxel/voxel_frame.h"
#include "host/dispatch.h"
#include "plugins/ZorCubes1/tables.h"

namespace zor {

struct Cubes1 {
    struct State {};
    static constexpr const PluginTables& tables = kCubes1Tables;
    using Param = voxel::VoxelParam;
    static_assert(tables.params.size() == voxel::kVoxelParamCount);
    static bool renderFrame(State&, const FrameContext& ctx) { return voxel::renderVoxelFrame(ctx); }
};

}  // namespace zor
