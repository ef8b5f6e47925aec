#include "effects/voronoi/segment_drawing.h"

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

}  // namespace

void drawSegments(VoronoiBuilder& builder, const ImageView& in, const ImageView& work, bool alphaFromInput) {
    const uint32_t b = in.nBytesPerPixel;
    if (b != 3 && b != 4) return;
    const uint32_t w = in.nWidth;
    const uint32_t h = in.nHeight;
    const int32_t width = static_cast<int32_t>(w);
    float x1, y1, x2, y2;
    builder.startSegmentWalk();
    while (builder.nextSegment(x1, y1, x2, y2)) {
        int32_t ix1, iy1, ix2, iy2;
        if (!pixelIndex(x1, w, ix1) || !pixelIndex(y1, h, iy1) || !pixelIndex(x2, w, ix2) || !pixelIndex(y2, h, iy2))
            continue;
        const int32_t column = std::clamp(ix1, 0, width - 1);
        const int32_t row = std::clamp(iy1, 0, static_cast<int32_t>(h) - 1);
        const uint8_t* colour = in.pPixels + (size_t(row) * w + size_t(column)) * b;
        if (b == 4) {
            const uint8_t alpha = alphaFromInput ? colour[3] : 255;
            drawWuLine32(work.pPixels, width, ix1, iy1, ix2, iy2, colour[0], colour[1], colour[2], alpha);
        } else {
            drawWuLine24(work.pPixels, width, ix1, iy1, ix2, iy2, colour[0], colour[1], colour[2]);
        }
    }
}

}  // namespace zor::voronoi
