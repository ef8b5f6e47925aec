/*
 * Describes ZorRimLights2 to the host: eight parameters in RimLights2Param order, the names of
 * ZorRimLights1's six with Base and BumpMul inserted after Light Y, plus identity and text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per gradient::RimLights2Param, in its order.
inline constexpr ParamDefRecord kRimLights2Params[] = {
    ParamDefRecord{1.0f, "Bump Fade"},
    ParamDefRecord{0.5f, "Light X"},
    ParamDefRecord{0.5f, "Light Y"},
    ParamDefRecord{0.24f, "Base"},
    ParamDefRecord{1.0f, "BumpMul"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{0.0f, "Delay Switch"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kRimLights2Tables = {
    makeInfo("wm03", "ZorRimLights2", kPluginTypeEffect),
    894,
    "Show only edges, colored/enhanced, thicker edges",
    "ZorRimLights2 version 3.894",
    kRimLights2Params,
    kStandardCaps,
};

}  // namespace zor
