/*
 * Parses --param arguments into a key and a float value, then maps each key to a parameter index
 * using the plug-in's parameter names. Parsing happens while the command line is read; resolving
 * waits until the plug-in has been described.
 */
#include "tools/param_args.h"

#include <charconv>
#include <string>

#include "tools/usage_error.h"

namespace ffhost {
namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string listParameters(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += "\n  " + std::to_string(i) + "  \"" + names[i] + "\"";
    return names.empty() ? std::string(" (the plug-in has no parameters)") : " (the plug-in's parameters:" + list + ")";
}

}  // namespace

ParamArg parseParamArg(std::string_view text) {
    // Splits at the last '=', so "a=b=0.5" gives the key "a=b" and the value "0.5".
    const size_t eq = text.rfind('=');
    if (eq == std::string_view::npos)
        throw UsageError("--param \"" + std::string(text) + "\": expected NAME=VALUE or INDEX=VALUE");
    ParamArg arg;
    arg.key = std::string(text.substr(0, eq));
    const std::string_view valueText = text.substr(eq + 1);
    if (arg.key.empty()) throw UsageError("--param \"" + std::string(text) + "\": the parameter name is missing");
    const char* end = valueText.data() + valueText.size();
    // from_chars must use the whole value: "0.5x" leaves characters behind, and a leading '+' or
    // space is refused.
    const auto [ptr, ec] = std::from_chars(valueText.data(), end, arg.value);
    if (valueText.empty() || ec != std::errc() || ptr != end)
        throw UsageError("--param \"" + std::string(text) + "\": \"" + std::string(valueText) + "\" is not a number");
    return arg;
}

uint32_t resolveParamKey(const std::string& key, const std::vector<std::string>& names) {
    // A key made only of digits is always an index, so a parameter whose name is all digits can be
    // reached only by its index.
    if (allDigits(key)) {
        uint64_t index = 0;
        // Parsed into 64 bits; a digit string too long even for that gives an error code and the
        // same message.
        const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (ec != std::errc() || ptr != key.data() + key.size() || index >= names.size())
            throw UsageError("no parameter with index " + key + listParameters(names));
        return uint32_t(index);
    }
    uint32_t found = 0;
    size_t matches = 0;
    // Every name is compared, so duplicate names are detected and the first match is not simply
    // taken.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == key) {
            found = uint32_t(i);
            ++matches;
        }
    }
    if (matches == 0) throw UsageError("no parameter named \"" + key + "\"" + listParameters(names));
    if (matches > 1)
        throw UsageError("more than one parameter is named \"" + key + "\"; give its index" + listParameters(names));
    return found;
}

std::vector<ParamSetting> resolveParamArgs(const std::vector<ParamArg>& args, const std::vector<std::string>& names) {
    std::vector<ParamSetting> settings;
    for (const ParamArg& arg : args) settings.push_back(ParamSetting{resolveParamKey(arg.key, names), arg.value});
    return settings;
}

}  // namespace ffhost
