// ZorTessela3: the second input-driven Voronoi effect. Pixels that pass a random gate and whose
// luminance lies in a band become targets; a second set of positions, the shown sites, glides
// toward the targets by the Anim Fade factor, and the Voronoi diagram of the shown sites is drawn
// as opaque anti-aliased lines in the input's colours and mixed with the input into an opaque
// output. Shown site i follows whichever pixel the scan picks i-th in each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/frame.h"
#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

struct Tessela3State {
    std::unique_ptr<VoronoiBuilder> pBuilder;
    float noiseAccumulator = 0.1f;
    int32_t randomStart = 0;     // 0..32767
    bool restartPending = true;  // the first frame scans from index 0
    std::unique_ptr<uint8_t[]> randomTable;  // 32768 gate values
    std::unique_ptr<float[]> shownX;  // T entries: the positions the diagram is built over
    std::unique_ptr<float[]> shownY;
    std::unique_ptr<float[]> targetX;  // T entries: the pixels the latest scan picked
    std::unique_ptr<float[]> targetY;
    std::vector<SegmentToDraw> segments;  // scratch list of the drawing, kept between frames
};

// Parameter order of the plug-in; the seventh parameter has no name and no use.
enum Tessela3Param : size_t {
    kT3Density, kT3SourceValue, kT3SourceRange, kT3NoiseStep, kT3AnimFade, kT3FxAmount, kT3Unused, kT3ParamCount
};

// The frame's integers and easing factor from its parameters (NaN already read as 0).
struct Tessela3Settings {
    float g = 0.0f;          // easing factor
    int32_t nGate = 0;       // G = trunc((Density * 0.0625 + 0.001) * 255), 0..16
    int32_t nCentre = 0;     // V = trunc(Source Value * 255)
    int32_t nHalfWidth = 0;  // B = trunc((Source Range * 0.97 + 0.02) * 255), 5..252
};
Tessela3Settings tessela3Settings(const float (&params)[kT3ParamCount]);

// T = (width * height) >> 3: the length of the site arrays; a scan takes at most T - 1 targets.
size_t tessela3SiteCapacity(uint32_t width, uint32_t height);

// Draws, in this order, two values per target entry, two per shown entry and one per table entry.
void setupTessela3(Tessela3State& state, const FrameFormat& format);
void releaseTessela3(Tessela3State& state);
void renderTessela3(Tessela3State& state, const FrameContext& ctx);

}  // namespace zor::voronoi
