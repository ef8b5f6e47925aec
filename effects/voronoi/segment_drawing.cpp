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

struct PreparedSegment {
    int32_t x1, y1, x2, y2;
    const uint8_t* pColour;  // the input pixel at the clamped first end
};

// The segments come in list order, and each reads one input pixel and writes pixels of the work
// image at places that jump about the frame. A short queue between the walk and the drawing lets
// the memory of the segments ahead load while the current one is drawn; the order of drawing stays
// that of the list.
constexpr int kLookAhead = 16;

}  // namespace

void drawSegments(VoronoiBuilder& builder, const ImageView& in, const ImageView& work, bool alphaFromInput) {
    const uint32_t b = in.nBytesPerPixel;
    if (b != 3 && b != 4) return;
    const uint32_t w = in.nWidth;
    const uint32_t h = in.nHeight;
    const int32_t width = static_cast<int32_t>(w);

    auto nextPrepared = [&](PreparedSegment& s) {
        float x1, y1, x2, y2;
        while (builder.nextSegment(x1, y1, x2, y2)) {
            if (!pixelIndex(x1, w, s.x1) || !pixelIndex(y1, h, s.y1) || !pixelIndex(x2, w, s.x2) ||
                !pixelIndex(y2, h, s.y2))
                continue;
            const int32_t column = std::clamp(s.x1, 0, width - 1);
            const int32_t row = std::clamp(s.y1, 0, static_cast<int32_t>(h) - 1);
            const size_t offset = (size_t(row) * w + size_t(column)) * b;
            s.pColour = in.pPixels + offset;
            __builtin_prefetch(s.pColour);
            __builtin_prefetch(work.pPixels + offset, 1);
            return true;
        }
        return false;
    };

    PreparedSegment queue[kLookAhead];
    int count = 0;
    builder.startSegmentWalk();
    while (count < kLookAhead && nextPrepared(queue[count])) ++count;
    for (int head = 0; count > 0; head = (head + 1) % kLookAhead) {
        const PreparedSegment s = queue[head];
        --count;
        if (nextPrepared(queue[head])) ++count;
        const uint8_t* colour = s.pColour;
        if (b == 4) {
            const uint8_t alpha = alphaFromInput ? colour[3] : 255;
            drawWuLine32(work.pPixels, width, s.x1, s.y1, s.x2, s.y2, colour[0], colour[1], colour[2], alpha);
        } else {
            drawWuLine24(work.pPixels, width, s.x1, s.y1, s.x2, s.y2, colour[0], colour[1], colour[2]);
        }
    }
}

}  // namespace zor::voronoi
