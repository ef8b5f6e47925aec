/*
 * Exports plugMain, handing every host call to dispatch for Tessela3.
 */
#include "plugins/ZorTessela3/plugin.h"

FF_EXPORT zor::PlugValue FF_CALL plugMain(uint32_t code, zor::PlugValue input, void* instance) {
    return zor::dispatch<zor::Tessela3>(code, input, instance);
}
