// ZorTessela2: the input turned into a Voronoi pattern. Each frame, pixels that pass a random gate
// and are brighter than a threshold become sites; the Voronoi diagram of the sites is drawn as
// anti-aliased lines, each in the colour of the input at its first end, and mixed with the input.
// The gate's running index starts at a random place that jumps every few frames (Noise), so a
// still input keeps a still pattern between jumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/frame.h"
#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

struct Tessela2State {
    std::unique_ptr<VoronoiBuilder> pBuilder;
    std::unique_ptr<float[]> siteX;  // Q entries: the sites of the latest scan
    std::unique_ptr<float[]> siteY;
    std::unique_ptr<uint8_t[]> randomTable;  // 65536 gate values
    float noiseAccumulator = 0.0f;
    int32_t randomStart = 0;  // 0..65535
    std::vector<SegmentToDraw> segments;  // scratch list of the drawing, kept between frames
};

// Parameter order of the plug-in.
enum Tessela2Param : size_t { kT2Density, kT2Range, kT2Noise, kT2AlphaMode, kT2FxAmount, kT2ParamCount };

// Q = max(32768, (width * height) >> 2): the site arrays' length; a scan takes at most Q - 1 sites.
size_t tessela2SiteCapacity(uint32_t width, uint32_t height);

// Draws, in this order, two values per site entry, one per table entry and the start.
void setupTessela2(Tessela2State& state, const FrameFormat& format);
void releaseTessela2(Tessela2State& state);
void renderTessela2(Tessela2State& state, const FrameContext& ctx);

}  // namespace zor::voronoi
