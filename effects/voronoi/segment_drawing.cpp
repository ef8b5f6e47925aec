#include "effects/voronoi/segment_drawing.h"

#include <algorithm>

#include "effects/voronoi/wu_line.h"
#include "host/parallel.h"

namespace zor::voronoi {
namespace {

// trunc(value) when it names a pixel index 0 .. limit - 1; false otherwise (NaN included).
bool pixelIndex(float value, uint32_t limit, int32_t& index) {
    if (!(value > -1.0f && double(value) < double(limit))) return false;
    index = static_cast<int32_t>(value);
    return true;
}

// What drawing one segment costs, in bytes of plain copying: a short Wu line writes a few dozen.
constexpr size_t kSegmentCost = 32;
// Bands of rows per thread: more bands than threads, so that a thread the scheduler sets aside holds
// up only a thin band; every band walks the whole list, so not many more.
constexpr size_t kBandsPerThread = 4;

// The builder's list walked in order, keeping the segments whose ends name pixels; then each one's
// colour, fetched from wherever its first end lies in the input, in blocks on the thread pool.
void collectSegments(VoronoiBuilder& builder, const ImageView& in, bool alphaFromInput,
                     std::vector<SegmentToDraw>& segments) {
    const uint32_t w = in.nWidth, h = in.nHeight, b = in.nBytesPerPixel;
    segments.clear();
    float x1, y1, x2, y2;
    SegmentToDraw s{};
    builder.startSegmentWalk();
    while (builder.nextSegment(x1, y1, x2, y2)) {
        if (!pixelIndex(x1, w, s.x1) || !pixelIndex(y1, h, s.y1) || !pixelIndex(x2, w, s.x2) ||
            !pixelIndex(y2, h, s.y2))
            continue;
        segments.push_back(s);
    }
    // A colour fetch is one read from anywhere in the frame: a cache miss, as dear as a line of copying.
    parallelFor(segments.size(), 64, [&segments, &in, w, b, alphaFromInput](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            SegmentToDraw& segment = segments[i];
            const uint8_t* colour = in.pPixels + (size_t(segment.y1) * w + size_t(segment.x1)) * b;
            segment.aColour[0] = colour[0];
            segment.aColour[1] = colour[1];
            segment.aColour[2] = colour[2];
            segment.aColour[3] = (b == 4 && alphaFromInput) ? colour[3] : 255;
        }
    });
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
    const int64_t height = work.nHeight;
    // One band when the drawing stays on this thread: every band walks the whole list.
    const size_t manyBands = std::min<size_t>(size_t(height), parallelThreads() * kBandsPerThread);
    const size_t bands = runsInParallel(segments.size(), kSegmentCost) ? std::max<size_t>(1, manyBands) : 1;
    const size_t bandCost = segments.size() * kSegmentCost / bands;
    parallelFor(bands, bandCost, [&](size_t first, size_t last) {
        for (size_t band = first; band < last; ++band) {
            const RowBand rows{int32_t(height * int64_t(band) / int64_t(bands)),
                               int32_t(height * int64_t(band + 1) / int64_t(bands))};
            drawBand(segments, work, rows);
        }
    });
}

}  // namespace zor::voronoi
