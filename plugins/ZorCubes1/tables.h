/*
 * Describes ZorCubes1 to the host: four parameter rows whose order must match voxel::VoxelParam,
 * since plugin.h asserts the counts are equal, plus its identity, description and about text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per voxel::VoxelParam, in its order.
inline constexpr ParamDefRecord kCubes1Params[] = {
    ParamDefRecord{0.6f, "Voxel Height"},
    ParamDefRecord{0.0f, "Direction"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kCubes1Tables = {
    makeInfo("wm01", "ZorCubes1", kPluginTypeEffect),
    910,
    "Input turned into voxels growing up or down, controllable height. TIP: preblur input for smoother output",
    "ZorCubes1 version 3.910",
    kCubes1Params,
    kStandardCaps,
};

}  // namespace zor
