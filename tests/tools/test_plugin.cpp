// The framework's fixture effect (the inverted input, mixed by "FX Amount") bound into a loadable
// library for ffhost's end-to-end tests. One source gives three libraries: the effect as it is, the
// same effect failing every frame, and the effect announced as a source plug-in.
#include "host/dispatch.h"
#include "tests/host/fixture_plugin.h"

namespace {

using zor::test::FixturePlugin;

#if defined(ZOR_TOOLS_TEST_FAILING)
struct TestPlugin : FixturePlugin {
    static bool renderFrame(State&, const zor::FrameContext&) { return false; }
};
#elif defined(ZOR_TOOLS_TEST_SOURCE)
constexpr zor::PluginTables kSourceTables = {
    zor::makeInfo("tst2", "ZorFixtureSource", zor::kPluginTypeSource), 100, "Fixture source",
    "ZorFixtureSource version 3.100", zor::test::kFixtureParams, zor::kStandardCaps,
};
struct TestPlugin : FixturePlugin {
    static constexpr const zor::PluginTables& tables = kSourceTables;
};
#else
using TestPlugin = FixturePlugin;
#endif

}  // namespace

FF_EXPORT zor::PlugValue FF_CALL plugMain(uint32_t code, zor::PlugValue input, void* instance) {
    return zor::dispatch<TestPlugin>(code, input, instance);
}
