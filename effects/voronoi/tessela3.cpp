/*
 * Runs the ZorTessela3 effect. Setup allocates the target and shown site arrays and the band gate
 * table, and creates the builder. Each render turns the parameters into settings, restarts the
 * gate index on the first frame and scans the input for targets. It then eases the shown sites
 * toward those targets, rebuilds the diagram over the shown sites, and draws and mixes it opaquely
 * with the input. Targets, shown sites, builder and segment list persist between renders, which is
 * what lets the shown sites glide.
 */
#include "effects/voronoi/tessela3.h"

#include <algorithm>
#include <limits>

#include "host/frame_copy.h"
#include "host/mix.h"
#include "effects/voronoi/param_guard.h"
#include "effects/voronoi/random_gate.h"
#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/site_easing.h"
#include "effects/voronoi/site_scan.h"

namespace zor::voronoi {

// An eighth of the pixel count with no floor: 640x480 gives 38400, but a frame of fewer than eight
// pixels gives 0.
size_t tessela3SiteCapacity(uint32_t width, uint32_t height) { return (size_t(width) * height) >> 3; }

Tessela3Settings tessela3Settings(const float (&params)[kT3ParamCount]) {
    Tessela3Settings s;
    s.g = easingFactor(params[kT3AnimFade]);
    // Density 1 gives trunc(0.0635 * 255) = 16; Density 0 gives trunc(0.255) = 0.
    s.nGate = scaleParam(params[kT3Density] * 0.0625f + 0.001f, 255.0f);
    s.nCentre = scaleParam(params[kT3SourceValue], 255.0f);
    // The offset and scale keep the band from closing: Range 0 gives trunc(5.1) = 5, and Range 1
    // gives trunc(252.45) = 252.
    s.nHalfWidth = scaleParam(params[kT3SourceRange] * 0.97f + 0.02f, 255.0f);
    return s;
}

void setupTessela3(Tessela3State& state, const FrameFormat& format) {
    const size_t t = tessela3SiteCapacity(format.nWidth, format.nHeight);
    state.targetX = std::make_unique_for_overwrite<float[]>(t);
    state.targetY = std::make_unique_for_overwrite<float[]>(t);
    prefillSites(state.targetX.get(), state.targetY.get(), t, format.nWidth, format.nHeight);
    state.shownX = std::make_unique_for_overwrite<float[]>(t);
    state.shownY = std::make_unique_for_overwrite<float[]>(t);
    prefillSites(state.shownX.get(), state.shownY.get(), t, format.nWidth, format.nHeight);
    state.randomTable = std::make_unique_for_overwrite<uint8_t[]>(kBandTableSize);
    fillRandomTable(state.randomTable.get(), kBandTableSize);
    state.pBuilder = std::make_unique<VoronoiBuilder>();
    // The first render's restart overwrites this value, together with randomStart.
    state.noiseAccumulator = 0.1f;
    state.randomStart = 0;
    state.restartPending = true;
}

void releaseTessela3(Tessela3State& state) {
    if (state.pBuilder) {
        state.pBuilder->reset();
        state.pBuilder.reset();
    }
    state.randomTable.reset();
    state.shownX.reset();
    state.shownY.reset();
    state.targetX.reset();
    state.targetY.reset();
}

void renderTessela3(Tessela3State& state, const FrameContext& ctx) {
    float p[kT3ParamCount];
    readParams(ctx.params, p);
    const Tessela3Settings settings = tessela3Settings(p);

    // The noise step runs first, so the first frame may draw a start that the restart then drops.
    if (advanceNoise(state.noiseAccumulator, p[kT3NoiseStep]))
        state.randomStart = drawRandomStart(int32_t(kBandTableSize));
    // Runs once after setup: the first frame scans from index 0 with an emptied accumulator,
    // whatever the noise step drew.
    if (state.restartPending) {
        state.randomStart = 0;
        state.noiseAccumulator = 0.0f;
        state.restartPending = false;
    }

    const ImageView& in = ctx.input;
    const uint32_t b = in.nBytesPerPixel;
    if (b == 3 || b == 4) {
        const size_t t = tessela3SiteCapacity(in.nWidth, in.nHeight);
        // When T is 0 the limit is 0, so T - 1 cannot wrap around. Otherwise one slot is held back
        // and the count fits generate's int32_t argument.
        const size_t limit = t > 0 ? std::min<size_t>(t - 1, size_t(std::numeric_limits<int32_t>::max())) : 0;
        const BandScan scan{uint32_t(state.randomStart), uint32_t(settings.nGate), settings.nCentre,
                            settings.nHalfWidth};
        const size_t n =
            scanBandTargets(in, state.randomTable.get(), scan, state.targetX.get(), state.targetY.get(), limit);
        // This frame's n targets are eased into the shown sites at the same indices. The diagram
        // below is built over those shown positions, not over the targets.
        easeShownSites(state.shownX.get(), state.shownY.get(), state.targetX.get(), state.targetY.get(), n, settings.g);
        // Fewer than four targets keep the diagram of the last frame that had enough. No reset before
        // generate: the builder keeps its working memory from frame to frame.
        if (n >= 4) {
            state.pBuilder->generate(state.shownX.get(), state.shownY.get(), int32_t(n), 0.0f,
                                     float(in.nWidth) - 1.0f, 0.0f, float(in.nHeight) - 1.0f, 0.0f, 1);
        }
    }
    clearFrame(ctx.work.pPixels, ctx.work.byteCount());
    drawSegments(*state.pBuilder, in, ctx.work, false, state.segments);
    mixFxAmount(ctx.output.pPixels, in.pPixels, ctx.work.pPixels, in.nWidth, in.nHeight, in.nBytesPerPixel,
                uint32_t(scaleParam(p[kT3FxAmount], 255.0f)), false);
}

}  // namespace zor::voronoi
