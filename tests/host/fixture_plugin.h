// A test-only plug-in around the framework: its effect writes the inverted input into the work
// image and mixes it by "FX Amount", keeping alpha unless "Alpha Mode" is 1. Tests make it fail or
// run out of memory on demand and count its set-up and release.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "host/dispatch.h"
#include "host/mix.h"

namespace zor::test {

// Parameter order of the fixture's table.
enum FixtureParam : size_t { kFixtureFxAmount, kFixtureAlphaMode, kFixtureBase, kFixtureParamCount };

// One row per FixtureParam, in its order.
inline constexpr ParamDefRecord kFixtureParams[] = {
    ParamDefRecord{1.0f, "FX Amount"},
    ParamDefRecord{0.0f, "Alpha Mode"},
    ParamDefRecord{0.24f, "Base"},
};

inline constexpr PluginTables kFixtureTables = {
    makeInfo("tst1", "ZorFixture", kPluginTypeEffect), 100, "Fixture", "ZorFixture version 3.100",
    kFixtureParams, kStandardCaps,
};

struct FixtureCounters {
    int setups = 0;
    int releases = 0;
    int frames = 0;
    bool failFrames = false;
    bool runOutOfMemory = false;  // the effect throws std::bad_alloc, as the Voronoi builder may
};
inline FixtureCounters gFixture;

struct FixturePlugin {
    struct State {
        bool fSetUp = false;
    };
    static constexpr const PluginTables& tables = kFixtureTables;
    using Param = FixtureParam;
    static_assert(tables.params.size() == kFixtureParamCount);
    static void setupEffect(State& state, const FrameFormat&) {
        state.fSetUp = true;
        ++gFixture.setups;
    }
    static void releaseEffect(State&) { ++gFixture.releases; }
    static bool renderFrame(State&, const FrameContext& ctx) {
        ++gFixture.frames;
        if (gFixture.failFrames) return false;
        if (gFixture.runOutOfMemory) throw std::bad_alloc();
        const size_t n = ctx.input.byteCount();
        for (size_t i = 0; i < n; ++i) ctx.work.pPixels[i] = uint8_t(255 - ctx.input.pPixels[i]);
        const uint32_t amount = uint32_t(scaleParam(ctx.params[kFixtureFxAmount], 255.0f));
        const bool keepAlpha = scaleParam(ctx.params[kFixtureAlphaMode], 2.0f) < 2;
        mixFxAmount(ctx.output.pPixels, ctx.input.pPixels, ctx.work.pPixels, ctx.format.nWidth,
                    ctx.format.nHeight, ctx.input.nBytesPerPixel, amount, keepAlpha);
        return true;
    }
};

inline PlugValue callFixture(uint32_t code, PlugValue input, void* instance) {
    return dispatch<FixturePlugin>(code, input, instance);
}

}  // namespace zor::test
