/*
 * Describes ZorTessela1 to the host as a source plug-in, unlike every other table here, with
 * fourteen parameters in Tessela1Param order. Its longest name, "Num GravityCtrs", has 15
 * characters, one under the limit the conformance suite checks.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per voronoi::Tessela1Param, in its order.
inline constexpr ParamDefRecord kTessela1Params[] = {
    ParamDefRecord{0.0f, "Draw Switch!"},
    ParamDefRecord{0.35f, "Dot Scale"},
    ParamDefRecord{0.85f, "Density"},
    ParamDefRecord{0.55f, "Magnet Force"},
    ParamDefRecord{0.25f, "Num Particles"},
    ParamDefRecord{0.7f, "Angle X Step"},
    ParamDefRecord{0.4f, "Angle Y Step"},
    ParamDefRecord{0.6f, "Angle Z Step"},
    ParamDefRecord{0.5f, "Step Max"},
    ParamDefRecord{0.1f, "Tween Scale"},
    ParamDefRecord{0.6f, "Num GravityCtrs"},
    ParamDefRecord{0.1f, "Magnet Radius"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kTessela1Tables = {
    makeInfo("wn01", "ZorTessela1", kPluginTypeSource),
    910,
    "Source plugin: Growing simple Voronoi pattern generation",
    "ZorTessela1 version 3.910",
    kTessela1Params,
    kStandardCaps,
};

}  // namespace zor
