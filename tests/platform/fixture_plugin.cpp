// The framework's test plug-in as a library of its own, built like a shipped plug-in: it lets the
// platform host check loading, records and frames without depending on any effect.
#include "tests/host/fixture_plugin.h"

FF_EXPORT zor::PlugValue FF_CALL plugMain(uint32_t code, zor::PlugValue input, void* instance) {
    return zor::test::callFixture(code, input, instance);
}
