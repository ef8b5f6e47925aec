/*
 * Describes ZorRimLights3 to the host: eight parameters in RimLights3Param order, where OffsetX,
 * OffsetY and Plus Minus take the places of ZorRimLights2's Light X, Light Y and Base, plus
 * identity and text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per gradient::RimLights3Param, in its order.
inline constexpr ParamDefRecord kRimLights3Params[] = {
    ParamDefRecord{1.0f, "Bump Fade"},
    ParamDefRecord{0.13f, "OffsetX"},
    ParamDefRecord{0.47f, "OffsetY"},
    ParamDefRecord{0.5f, "Plus Minus"},
    ParamDefRecord{0.8f, "BumpMul"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{0.0f, "Delay Switch"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kRimLights3Tables = {
    makeInfo("wm04", "ZorRimLights3", kPluginTypeEffect),
    894,
    "Show only edges, colored/enhanced, thickest edges",
    "ZorRimLights3 version 3.894",
    kRimLights3Params,
    kStandardCaps,
};

}  // namespace zor
