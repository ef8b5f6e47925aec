/*
 * Describes ZorRimLights1 to the host: six parameters in RimLights1Param order, with Light X and
 * Light Y starting at 0.5, plus its identity, description and about text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per gradient::RimLights1Param, in its order.
inline constexpr ParamDefRecord kRimLights1Params[] = {
    ParamDefRecord{1.0f, "Bump Fade"},
    ParamDefRecord{0.5f, "Light X"},
    ParamDefRecord{0.5f, "Light Y"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{0.0f, "Delay Switch"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kRimLights1Tables = {
    makeInfo("wm02", "ZorRimLights1", kPluginTypeEffect),
    892,
    "Show only edges, colored/enhanced",
    "ZorRimLights1 version 3.892",
    kRimLights1Params,
    kStandardCaps,
};

}  // namespace zor
