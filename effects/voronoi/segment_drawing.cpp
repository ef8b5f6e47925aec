#include "effects/voronoi/segment_drawing.h"

#include <omp.h>

#include <algorithm>

#include "effects/voronoi/wu_line.h"

namespace zor::voronoi {
namespace {

// trunc(value) when it names a pixel index 0 .. limit - 1; false otherwise (NaN included).
bool pixelIndex(float value, uint32_t limit, int32_t& index) {
    if (!(value > -1.0f && double(value) < double(limit))) return false;
    index = static_cast<int32_t>(value);
    return true;
}

// Below this many segments a team of threads costs more than it saves.
constexpr size_t kParallelSegments = 2048;

void collectSegments(VoronoiBuilder& builder, const ImageView& in, bool alphaFromInput,
                     std::vector<SegmentToDraw>& segments) {
    const uint32_t w = in.nWidth, h = in.nHeight, b = in.nBytesPerPixel;
    segments.clear();
    float x1, y1, x2, y2;
    SegmentToDraw s;
    builder.startSegmentWalk();
    while (builder.nextSegment(x1, y1, x2, y2)) {
        if (!pixelIndex(x1, w, s.x1) || !pixelIndex(y1, h, s.y1) || !pixelIndex(x2, w, s.x2) ||
            !pixelIndex(y2, h, s.y2))
            continue;
        const uint8_t* colour = in.pPixels + (size_t(s.y1) * w + size_t(s.x1)) * b;
        s.aColour[0] = colour[0];
        s.aColour[1] = colour[1];
        s.aColour[2] = colour[2];
        s.aColour[3] = (b == 4 && alphaFromInput) ? colour[3] : 255;
        segments.push_back(s);
    }
}

void drawBand(const std::vector<SegmentToDraw>& segments, const ImageView& work, RowBand rows) {
    const int32_t width = static_cast<int32_t>(work.nWidth);
    for (const SegmentToDraw& s : segments) {
        // A line touches the rows between its ends and, for a flat line, the row below.
        const int32_t top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2) + 1;
        if (bottom < rows.nBegin || top >= rows.nEnd) continue;
        if (work.nBytesPerPixel == 4) {
            drawWuLine32(work.pPixels, width, rows, s.x1, s.y1, s.x2, s.y2, s.aColour[0], s.aColour[1], s.aColour[2],
                         s.aColour[3]);
        } else {
            drawWuLine24(work.pPixels, width, rows, s.x1, s.y1, s.x2, s.y2, s.aColour[0], s.aColour[1], s.aColour[2]);
        }
    }
}

}  // namespace

void drawSegments(VoronoiBuilder& builder, const ImageView& in, const ImageView& work, bool alphaFromInput,
                  std::vector<SegmentToDraw>& segments) {
    const uint32_t b = in.nBytesPerPixel;
    if (b != 3 && b != 4) return;
    collectSegments(builder, in, alphaFromInput, segments);
    const int32_t height = static_cast<int32_t>(work.nHeight);
    const int bands = segments.size() >= kParallelSegments ? std::max(1, omp_get_max_threads()) : 1;
#pragma omp parallel for schedule(static) if (bands > 1)
    for (int band = 0; band < bands; ++band) {
        const RowBand rows{int32_t(int64_t(height) * band / bands), int32_t(int64_t(height) * (band + 1) / bands)};
        drawBand(segments, work, rows);
    }
}

}  // namespace zor::voronoi
