/*
 * Exports plugMain, passing every host call to dispatch for RimLights2.
 */
#include "host/dispatch.h"
#include "plugins/ZorRimLights2/plugin.h"

FF_EXPORT zor::PlugValue FF_CALL plugMain(uint32_t code, zor::PlugValue input, void* instance) {
    return zor::dispatch<zor::RimLights2>(code, input, instance);
}
