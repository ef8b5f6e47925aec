/*
 * Talks to a plug-in through its single entry point. describePlugin sends a fixed series of global
 * queries and copies the answers into owned strings and numbers: information, extended
 * information, the parameter count, each parameter's name, default and type, then the
 * capabilities. PluginInstance creates an instance for one video format and releases it in its
 * destructor. It also wraps the per-instance calls that store a parameter and read its display
 * text.
 */
#include "tools/plugin_client.h"

#include <algorithm>

namespace ffhost {
namespace {

using zor::plugInt;
using zor::PlugValue;

// A fixed text field: up to its size, or to the first NUL.
std::string fixedText(const char* field, size_t size) {
    // std::find stops at the field's end, so a field with no NUL is still read within bounds.
    return std::string(field, std::find(field, field + size, '\0'));
}

std::string cString(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Turns a kPlugFail answer into nullptr, so callers test pointer answers with a single null check.
const void* pointerAnswer(PlugValue value) { return isPlugFail(value) ? nullptr : value.svalue; }

}  // namespace

bool isPlugFail(PlugValue value) { return value.ivalue == zor::kPlugFail; }

std::vector<std::string> PluginDescription::paramNames() const {
    std::vector<std::string> names;
    for (const ParameterInfo& p : params) names.push_back(p.name);
    return names;
}

PluginDescription describePlugin(PlugMainFn plugMain) {
    PluginDescription d;
    const auto* info =
        static_cast<const zor::PluginInfoRecord*>(pointerAnswer(plugMain(zor::kQueryPluginInfo, plugInt(0), nullptr)));
    if (info == nullptr) throw PluginFailure("queryPluginInfo (code 0) returned no information record");
    d.nApiMajor = info->nApiMajor;
    d.nApiMinor = info->nApiMinor;
    d.uniqueId = fixedText(info->acUniqueId, sizeof info->acUniqueId);
    d.name = fixedText(info->acPluginName, sizeof info->acPluginName);
    d.nPluginType = info->nPluginType;

    // Extended information is optional; if the query fails, version, description and about keep
    // their defaults.
    if (const auto* ext = static_cast<const zor::PluginExtInfoRecord*>(
            pointerAnswer(plugMain(zor::kQueryExtendedInfo, plugInt(0), nullptr)))) {
        d.nVersionMajor = ext->nVersionMajor;
        d.nVersionMinor = ext->nVersionMinor;
        d.description = cString(ext->pszDescription);
        d.about = cString(ext->pszAbout);
    }

    const uint32_t count = plugMain(zor::kCountParameters, plugInt(0), nullptr).ivalue;
    // A count above kMaxParameterCount is treated as a failure, and no per-parameter queries are
    // made.
    if (count > kMaxParameterCount)
        throw PluginFailure("countParameters (code 4) returned " + std::to_string(count) + ", not a parameter count");
    for (uint32_t i = 0; i < count; ++i) {
        const auto* name =
            static_cast<const char*>(pointerAnswer(plugMain(zor::kQueryParameterName, plugInt(i), nullptr)));
        if (name == nullptr)
            throw PluginFailure("queryParameterName (code 5) failed for parameter " + std::to_string(i));
        ParameterInfo p;
        // Reads at most the size of the name field from the returned text.
        p.name = fixedText(name, sizeof(zor::ParamDefRecord::szName));
        p.flDefault = plugMain(zor::kQueryParameterDefault, plugInt(i), nullptr).fvalue;
        p.nType = plugMain(zor::kQueryParameterType, plugInt(i), nullptr).ivalue;
        d.params.push_back(p);
    }
    // Every index below kCapabilityCount is queried and its integer answer is kept, so printInfo
    // can index caps by capability number.
    for (uint32_t i = 0; i < kCapabilityCount; ++i)
        d.caps.push_back(plugMain(zor::kQueryCapability, plugInt(i), nullptr).ivalue);
    return d;
}

PluginInstance::PluginInstance(PlugMainFn plugMain, const zor::VideoFormatRecord& format) : fPlugMain(plugMain) {
    const PlugValue r = fPlugMain(zor::kInstantiate, zor::plugPointer(&format), nullptr);
    // A null handle also counts as failure, so pHandle is never null once the constructor returns.
    if (isPlugFail(r) || r.svalue == nullptr)
        throw PluginFailure("instantiate (code 11) returned kPlugFail for " + std::to_string(format.nWidth) + "x" +
                            std::to_string(format.nHeight) + ", bit depth code " + std::to_string(format.nBitDepth) +
                            ", orientation " + std::to_string(format.nOrientation));
    pHandle = r.svalue;
}

// Passes the handle as the third argument, where the global queries pass nullptr.
PluginInstance::~PluginInstance() { fPlugMain(zor::kReleaseInstance, plugInt(0), pHandle); }

void PluginInstance::storeParameter(uint32_t index, float value) const {
    // Zero-initialised, so any fields besides index and value are zero.
    zor::ParamSetRecord set{};
    set.nIndex = index;
    set.value = zor::plugFloat(value);
    if (isPlugFail(call(zor::kStoreParameter, zor::plugPointer(&set))))
        throw PluginFailure("storeParameter (code 8) returned kPlugFail for parameter " + std::to_string(index));
}

std::string PluginInstance::displayText(uint32_t index) const {
    const auto* text = static_cast<const char*>(pointerAnswer(call(zor::kFormatParameterDisplay, plugInt(index))));
    if (text == nullptr)
        throw PluginFailure("formatParameterDisplay (code 7) returned kPlugFail for parameter " +
                            std::to_string(index));
    // Bounded by the size of the display field.
    return fixedText(text, sizeof(zor::ParamValueRecord::szDisplay));
}

}  // namespace ffhost
