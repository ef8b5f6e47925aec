#pragma once

#include "host/plugin_tables.h"

namespace zor {

inline constexpr ParamDefRecord kTessela2Params[] = {
    ParamDefRecord{0.18f, "Density"},
    ParamDefRecord{0.11f, "Range"},
    ParamDefRecord{0.2f, "Noise"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{1.0f, "FX Amount"},
};
static_assert(std::size(kTessela2Params) == 5);

inline constexpr PluginTables kTessela2Tables = {
    makeInfo("wn02", "ZorTessela2", kPluginTypeEffect),
    940,
    "Input turned into Voronoi patterns, experimental",
    "ZorTessela2 version 3.940",
    kTessela2Params,
    kStandardCaps,
};

}  // namespace zor
