// The text of --info: what a plug-in says about itself, its parameters and capabilities.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/plugin_client.h"

namespace ffhost {

// displayTexts: code 7's text per parameter (from an instance), or empty when there is none.
void printInfo(std::ostream& out, const PluginDescription& d, const std::vector<std::string>& displayTexts);

}  // namespace ffhost
