/*
 * Describes ZorGlossy1 to the host: five parameters in BumpLightParam order, every default inside
 * 0 to 1 as the conformance suite requires, plus its identity and text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per gradient::BumpLightParam, in its order.
inline constexpr ParamDefRecord kGlossy1Params[] = {
    ParamDefRecord{1.0f, "Blend"},
    ParamDefRecord{0.5f, "Light X"},
    ParamDefRecord{0.5f, "Light Y"},
    ParamDefRecord{0.5f, "Base"},
    ParamDefRecord{0.5f, "BumpMul"},
};

inline constexpr PluginTables kGlossy1Tables = {
    makeInfo("wm05", "ZorGlossy1", kPluginTypeEffect),
    884,
    "Input turned into a bumpmap with a lightsource",
    "ZorGlossy1 version 3.884",
    kGlossy1Params,
    kStandardCaps,
};

}  // namespace zor
