// Drawing the builder's Voronoi segments as anti-aliased lines, newest first, each in the colour of
// the input pixel at its first end. Used by the two input-driven Voronoi effects.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/frame.h"
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

// One segment ready to draw: its ends in pixels and its colour.
struct SegmentToDraw {
    int32_t x1, y1, x2, y2;
    uint8_t aColour[4];
};

// Draws into `work` (the cleared work image) with 4-byte lines when the images hold 4-byte pixels
// and 3-byte lines when they hold 3-byte pixels; any other pixel size draws nothing. The line alpha
// is the input pixel's byte 3 when alphaFromInput is set, and 255 otherwise. `segments` is the
// caller's scratch list, kept between frames so that a frame allocates nothing once it has grown.
//
// The builder clips every segment to the frame's box, so each end truncates to a pixel inside the
// frame. A segment with an end that does not (a coordinate that is not a number, which coincident
// sites can give) is skipped: the line drawers clip nothing.
//
// Threads draw bands of rows, each every segment that reaches its band, in list order: a pixel only
// ever depends on the lines drawn over it, so the bytes are those of one pass over the list.
void drawSegments(VoronoiBuilder& builder, const ImageView& in, const ImageView& work, bool alphaFromInput,
                  std::vector<SegmentToDraw>& segments);

}  // namespace zor::voronoi
