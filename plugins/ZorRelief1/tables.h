/*
 * Describes ZorRelief1 to the host: two parameters, both defaulting to 1, in EmbossParam order,
 * with its identity, description and about text.
 */
#pragma once

#include "host/plugin_tables.h"

namespace zor {

// One row per gradient::EmbossParam, in its order.
inline constexpr ParamDefRecord kRelief1Params[] = {
    ParamDefRecord{1.0f, "FX Amount"},
    ParamDefRecord{1.0f, "Direction"},
};

inline constexpr PluginTables kRelief1Tables = {
    makeInfo("wm06", "ZorRelief1", kPluginTypeEffect),
    910,
    "Input resulting in embossed grayscale; 8 light-angles, fade, etc.",
    "ZorRelief1 version 3.910",
    kRelief1Params,
    kStandardCaps,
};

}  // namespace zor
