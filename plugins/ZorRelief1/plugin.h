// ZorRelief1 bound to the framework: its catalogue and the emboss effect. It needs no set-up or
// release of its own.
#pragma once

#include "effects/gradient/emboss.h"
#include "host/dispatch.h"
#include "plugins/ZorRelief1/tables.h"

namespace zor {

struct Relief1 {
    using State = gradient::EmbossState;
    static constexpr const PluginTables& tables = kRelief1Tables;
    using Param = gradient::EmbossParam;
    static_assert(tables.params.size() == gradient::kEmbossParamCount);
    static bool renderFrame(State&, const FrameContext& ctx) {
        gradient::renderEmboss(ctx);
        return true;
    }
};

}  // namespace zor
