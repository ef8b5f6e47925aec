/*
 * Runs the ZorTessela2 effect over a frame's life. Setup sizes the site arrays and the gate table
 * and creates the builder. Each render scans the input for sites and rebuilds the diagram when
 * there are enough, draws its segments into the cleared work frame and mixes that with the input
 * into the output. Release frees everything. The builder and the segment list persist between
 * renders, so a frame with too few sites redraws the last diagram.
 */
#include "effects/voronoi/tessela2.h"

#include <algorithm>
#include <limits>

#include "host/frame_copy.h"
#include "host/mix.h"
#include "effects/voronoi/param_guard.h"
#include "effects/voronoi/random_gate.h"
#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/site_scan.h"

namespace zor::voronoi {

size_t tessela2SiteCapacity(uint32_t width, uint32_t height) {
    // The arrays never have fewer than 32768 entries; larger frames get a quarter of their pixel
    // count, e.g. 640x480 gives 307200 >> 2 = 76800.
    return std::max<size_t>(32768, (size_t(width) * height) >> 2);
}

void setupTessela2(Tessela2State& state, const FrameFormat& format) {
    const size_t q = tessela2SiteCapacity(format.nWidth, format.nHeight);
    state.siteX = std::make_unique_for_overwrite<float[]>(q);
    state.siteY = std::make_unique_for_overwrite<float[]>(q);
    prefillSites(state.siteX.get(), state.siteY.get(), q, format.nWidth, format.nHeight);
    state.randomTable = std::make_unique_for_overwrite<uint8_t[]>(kThresholdTableSize);
    fillRandomTable(state.randomTable.get(), kThresholdTableSize);
    state.pBuilder = std::make_unique<VoronoiBuilder>();
    state.noiseAccumulator = 0.0f;
    state.randomStart = drawRandomStart(int32_t(kThresholdTableSize));
}

void releaseTessela2(Tessela2State& state) {
    if (state.pBuilder) {
        state.pBuilder->reset();
        state.pBuilder.reset();
    }
    state.randomTable.reset();
    state.siteX.reset();
    state.siteY.reset();
}

void renderTessela2(Tessela2State& state, const FrameContext& ctx) {
    float p[kT2ParamCount];
    readParams(ctx.params, p);
    const int32_t gate = scaleParam(p[kT2Density], 14.0f);
    const int32_t threshold = scaleParam(p[kT2Range], 255.0f);
    const int32_t alphaIndex = scaleParam(p[kT2AlphaMode], 2.0f);

    if (advanceNoise(state.noiseAccumulator, p[kT2Noise]))
        state.randomStart = drawRandomStart(int32_t(kThresholdTableSize));

    const ImageView& in = ctx.input;
    const uint32_t b = in.nBytesPerPixel;
    if (b == 3 || b == 4) {
        // One slot is held back, and the count must fit generate's int32_t argument; at 640x480
        // the limit is 76799.
        const size_t limit = std::min<size_t>(tessela2SiteCapacity(in.nWidth, in.nHeight) - 1,
                                              size_t(std::numeric_limits<int32_t>::max()));
        // Alpha is read only for four-byte pixels with alpha mode 1.
        const ThresholdScan scan{uint32_t(state.randomStart), uint32_t(gate), uint32_t(threshold),
                                 b == 4 && alphaIndex == 1};
        const size_t n =
            scanThresholdSites(in, state.randomTable.get(), scan, state.siteX.get(), state.siteY.get(), limit);
        // Fewer than four sites keep the diagram of the last frame that had enough. No reset before
        // generate: the builder keeps its working memory from frame to frame.
        if (n >= 4) {
            state.pBuilder->generate(state.siteX.get(), state.siteY.get(), int32_t(n), 0.0f,
                                     float(in.nWidth) - 1.0f, 0.0f, float(in.nHeight) - 1.0f, 0.0f, 1);
        }
    }
    clearFrame(ctx.work.pPixels, ctx.work.byteCount());
    // Draws whatever the builder holds, which may be an earlier frame's diagram, or nothing before
    // the first generate.
    drawSegments(*state.pBuilder, in, ctx.work, alphaIndex == 1, state.segments);
    mixFxAmount(ctx.output.pPixels, in.pPixels, ctx.work.pPixels, in.nWidth, in.nHeight, in.nBytesPerPixel,
                uint32_t(scaleParam(p[kT2FxAmount], 255.0f)), alphaIndex < 2);
}

}  // namespace zor::voronoi
