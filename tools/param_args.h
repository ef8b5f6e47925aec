// --param arguments: "NAME=VALUE" or "INDEX=VALUE", resolved against a plug-in's parameter names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ffhost {

struct ParamArg {
    std::string key;  // a parameter name, or a decimal index
    float value = 0;  // stored as given: out-of-range values reach the plug-in unclamped
};

struct ParamSetting {
    uint32_t nIndex = 0;
    float value = 0;
};

// Splits at the last '=' (values never contain one); the key must not be empty and the value must
// be a whole decimal float ("0.5", "-1", "2.5e-1", "nan"). UsageError otherwise.
ParamArg parseParamArg(std::string_view text);

// A key of decimal digits only is an index and must be below the parameter count; any other key must
// equal exactly one parameter name. UsageError, listing the parameters, otherwise.
uint32_t resolveParamKey(const std::string& key, const std::vector<std::string>& names);

std::vector<ParamSetting> resolveParamArgs(const std::vector<ParamArg>& args, const std::vector<std::string>& names);

}  // namespace ffhost
