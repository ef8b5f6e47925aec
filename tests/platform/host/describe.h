// The information codes (0, 4, 5, 6, 10, 13, 15) read through the host's own record layouts, and
// the entry point's refusals that need no instance.
#pragma once

#include <string>
#include <vector>

#include "plug_client.h"

namespace zor::platform {

struct PluginFacts {
    std::string sName;
    uint32_t nType = 0;
    std::vector<std::string> aParamNames;
    std::vector<float> aDefaults;
};

// Reads and checks what the plug-in says about itself; the answers go into the report.
PluginFacts describePlugin(PlugClient& plug, Report& report, const std::string& fileStem);

}  // namespace zor::platform
