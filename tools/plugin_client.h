// Typed calls of a plug-in's plugMain: its description, and one instance with its parameters.
// Every kPlugFail answer becomes a PluginFailure that says which call failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/plugin_library.h"

namespace ffhost {

struct PluginFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParameterInfo {
    std::string name;
    float flDefault = 0;
    uint32_t nType = 0;
};

struct PluginDescription {
    uint32_t nApiMajor = 0;
    uint32_t nApiMinor = 0;
    std::string uniqueId;
    std::string name;
    uint32_t nPluginType = 0;  // 0 effect, 1 source
    uint32_t nVersionMajor = 0;
    uint32_t nVersionMinor = 0;
    std::string description;
    std::string about;
    std::vector<ParameterInfo> params;
    std::vector<uint32_t> caps;  // the answers of code 10 for indexes 0 .. kCapabilityCount - 1

    std::vector<std::string> paramNames() const;
    bool isSource() const { return nPluginType == 1; }
};

inline constexpr uint32_t kCapabilityCount = 22;
// More than any plug-in could mean; a count above it is taken for a broken answer.
inline constexpr uint32_t kMaxParameterCount = 1024;

// True for kPlugFail, judged by the low 32 bits, so that a 64-bit plug-in that leaves garbage in the
// upper half of an integer answer is still understood.
bool isPlugFail(zor::PlugValue value);

// Codes 0, 4, 5, 6, 10, 13 and 15. PluginFailure for a missing record or a broken count.
PluginDescription describePlugin(PlugMainFn plugMain);

class PluginInstance {
public:
    // Code 11. PluginFailure when the plug-in refuses the format.
    PluginInstance(PlugMainFn plugMain, const zor::VideoFormatRecord& format);
    ~PluginInstance();  // code 12
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    void* handle() const { return pHandle; }
    zor::PlugValue call(uint32_t code, zor::PlugValue input) const { return fPlugMain(code, input, pHandle); }

    void storeParameter(uint32_t index, float value) const;  // code 8
    std::string displayText(uint32_t index) const;           // code 7

private:
    PlugMainFn fPlugMain;
    void* pHandle = nullptr;
};

}  // namespace ffhost
