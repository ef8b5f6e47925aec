/*
 * Describes ZorTessela2 to the host: five parameters in Tessela2Param order, ending in Alpha Mode
 * and FX Amount like several other tables, plus identity and text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per voronoi::Tessela2Param, in its order.
inline constexpr ParamDefRecord kTessela2Params[] = {
    ParamDefRecord{0.18f, "Density"},
    ParamDefRecord{0.11f, "Range"},
    ParamDefRecord{0.2f, "Noise"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{1.0f, "FX Amount"},
};

inline constexpr PluginTables kTessela2Tables = {
    makeInfo("wn02", "ZorTessela2", kPluginTypeEffect),
    940,
    "Input turned into Voronoi patterns, experimental",
    "ZorTessela2 version 3.940",
    kTessela2Params,
    kStandardCaps,
};

}  // namespace zor
