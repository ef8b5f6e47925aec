#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per voronoi::Tessela3Param, in its order.
inline constexpr ParamDefRecord kTessela3Params[] = {
    ParamDefRecord{0.4f, "Density"},
    ParamDefRecord{0.6f, "Source Value"},
    ParamDefRecord{0.2f, "Source Range"},
    ParamDefRecord{0.2f, "Noise Step"},
    ParamDefRecord{1.0f, "Anim Fade"},
    ParamDefRecord{1.0f, "FX Amount"},
    ParamDefRecord{0.0f, ""},
};

// This plug-in answers its own, shorter table: no entry 4, and in-place frames preferred.
inline constexpr std::array<uint32_t, 16> kTessela3Caps = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1};

inline constexpr PluginTables kTessela3Tables = {
    makeInfo("wn03", "ZorTessela3", kPluginTypeEffect),
    958,
    "Input turned into Voronoi patterns, experimental",
    "ZorTessela3 version 3.958",
    kTessela3Params,
    kTessela3Caps,
};

}  // namespace zor
