// The instance record: the framework's fields, in the order the interface gives them, then the
// effect's own state. A plug-in binds its effect at compile time through a traits struct:
//
//   struct Traits {
//       using State = ...;                                      // the effect's own fields
//       static constexpr const PluginTables& tables = ...;
//       static void setupEffect(State&, const FrameFormat&);    // optional
//       static void releaseEffect(State&);                      // optional
//       static bool renderFrame(State&, const FrameContext&);   // false: kPlugFail, no message
//   };
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/frame.h"
#include "host/frame_slots.h"
#include "host/freeframe.h"
#include "host/plugin_tables.h"

namespace zor {

template <class Traits>
inline constexpr size_t kParamCount = Traits::tables.params.size();

template <class Traits>
struct PlugObj {
    bool fMultiReady = false;
    MultiFrameData* fMulti = nullptr;
    ParamValueRecord aParams[kParamCount<Traits> > 0 ? kParamCount<Traits> : 1]{};
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nBitDepth = 0;
    uint32_t nOrientation = 0;
    uint8_t* pWorkBuffer = nullptr;

    // Framework bookkeeping: the frame's byte count (checked against overflow at creation) and
    // the slots the instance owns, which code 16 never hands away.
    size_t nFrameBytes = 0;
    OwnedSlots ownSlots;

    typename Traits::State effect{};

    uint32_t bytesPerPixel() const { return nBitDepth == 2 ? 4 : 3; }
    FrameFormat format() const { return FrameFormat{nWidth, nHeight, bytesPerPixel(), nOrientation}; }
};

}  // namespace zor
