// plugMain's dispatcher: one switch over the function codes, bound at compile time to a plug-in's
// tables and effect. A host's bad index, null record or failed allocation ends in kPlugFail; no
// exception ever leaves plugMain, and every call computes in the plug-ins' own floating-point
// environment, whatever the host's.
#pragma once

#include <cstdint>

#include "host/float_environment.h"
#include "host/frame_entry.h"
#include "host/instance.h"
#include "host/parameter_display.h"

namespace zor {

// Codes that need no instance are answered by the first switch; all others fall through to the
// null check, so a frame or parameter code with a null instance returns kPlugFail.
template <class Traits>
PlugValue dispatchCode(uint32_t code, PlugValue input, void* instance) {
    constexpr const PluginTables& tables = Traits::tables;
    constexpr uint32_t count = uint32_t(kParamCount<Traits>);
    auto* obj = static_cast<PlugObj<Traits>*>(instance);
    // Being unsigned, a negative index from the host wraps to a large value and fails every index
    // < count check.
    const uint32_t index = input.ivalue;  // integer inputs: the low 32 bits only
    const PlugValue fail = plugInt(kPlugFail);

    switch (code) {
        case kQueryPluginInfo:
            return plugPointer(&tables.info);
        case kInitPlugin:
        case kDeinitPlugin:
            return plugInt(kPlugSuccess);
        case kCountParameters:
            return plugInt(count);
        case kQueryParameterName:
            return index < count ? plugPointer(tables.params[index].szName) : fail;
        case kQueryParameterDefault:
            return index < count ? plugFloat(tables.params[index].flDefault) : fail;
        case kQueryCapability:
            // A capability index past the table's end answers 0 rather than kPlugFail.
            return plugInt(index < tables.caps.size() ? tables.caps[index] : 0);
        case kQueryExtendedInfo: {
            // A function-local static, built on the first query, so every caller receives the same
            // record's address.
            static const PluginExtInfoRecord ext{3, tables.nVersionMinor, tables.pszDescription,
                                                 tables.pszAbout, 0, nullptr};
            return plugPointer(&ext);
        }
        case kQueryParameterType:
            return plugInt(kParameterTypeStandard);
        case kInstantiate: {
            // The host's format record goes to instantiate as given, and a null result becomes
            // kPlugFail.
            PlugObj<Traits>* created = instantiate<Traits>(static_cast<const VideoFormatRecord*>(input.svalue));
            return created != nullptr ? plugPointer(created) : fail;
        }
        case kReleaseInstance:
            // This runs before the null check, so releaseInstance receives obj even when it is
            // null and its own result is returned.
            return plugInt(releaseInstance(obj));
        default:
            break;
    }
    if (obj == nullptr) return fail;
    switch (code) {
        case kProcessFrame:
            return plugInt(processFrame(*obj, input.svalue));
        case kFormatParameterDisplay:
            return index < count ? plugPointer(formatParameterDisplay(obj->aParams[index])) : fail;
        case kStoreParameter: {
            const auto* set = static_cast<const ParamSetRecord*>(input.svalue);
            if (set == nullptr || set->nIndex >= count) return fail;
            // The value is stored unclamped; the frame entry points clamp every parameter to 0..1
            // before rendering, so a read before then returns it as stored.
            obj->aParams[set->nIndex].flValue = set->value.fvalue;
            return plugInt(kPlugSuccess);
        }
        case kReadParameter:
            return index < count ? plugFloat(obj->aParams[index].flValue) : fail;
        case kProcessFrameCopy:
            return plugInt(processFrameCopy(*obj, static_cast<const FrameCopyRecord*>(input.svalue)));
        case kProcessFrameMulti:
            return plugInt(processFrameMulti(*obj, static_cast<MultiFrameData*>(input.svalue)));
        default:
            return fail;
    }
}

template <class Traits>
PlugValue dispatch(uint32_t code, PlugValue input, void* instance) noexcept {
    // The guard is built outside the try, so it is destroyed after either return path, the caught
    // failure included, and the host's environment is back before control leaves.
    const FloatEnvironmentGuard environment;
    try {
        return dispatchCode<Traits>(code, input, instance);
    } catch (...) {
        return plugInt(kPlugFail);
    }
}

}  // namespace zor
