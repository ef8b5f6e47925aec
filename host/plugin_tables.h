// What a plug-in tells a host about itself, as constant data: one PluginTables per plug-in, built
// from rows that read like the catalogue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/freeframe.h"

namespace zor {

constexpr uint32_t kPluginTypeEffect = 0;
constexpr uint32_t kPluginTypeSource = 1;

struct PluginTables {
    PluginInfoRecord info;
    uint32_t nVersionMinor;
    const char* pszDescription;
    const char* pszAbout;
    std::span<const ParamDefRecord> params;
    std::span<const uint32_t> caps;
};

// The capability answers shared by all plug-ins but one: 24- and 32-bit video, frame copy, one
// input frame, copy or in place alike. Entries 4 and 16 to 21 carry no meaning anyone relies on.
inline constexpr std::array<uint32_t, 22> kStandardCaps = {
    0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 3, 1, 2, 65535, 65535, 65535, 65535};

template <size_t NameSize>
constexpr PluginInfoRecord makeInfo(const char (&id)[5], const char (&name)[NameSize], uint32_t type) {
    static_assert(NameSize <= 17, "a plug-in name has at most 16 characters");
    PluginInfoRecord r{1, 0, {}, {}, type};
    for (size_t i = 0; i < 4; ++i) r.acUniqueId[i] = id[i];
    for (size_t i = 0; i + 1 < NameSize; ++i) r.acPluginName[i] = name[i];
    return r;
}

}  // namespace zor
