// Drawing the builder's Voronoi segments as anti-aliased lines, newest first, each in the colour of
// the input pixel at its first end. Used by the two input-driven Voronoi effects.
#pragma once

#include "effects/frame.h"
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

// Draws into `work` (the cleared work image) with 4-byte lines when the images hold 4-byte pixels
// and 3-byte lines when they hold 3-byte pixels; any other pixel size draws nothing. The line alpha
// is the input pixel's byte 3 when alphaFromInput is set, and 255 otherwise.
//
// The builder clips every segment to the frame's box, so each end truncates to a pixel inside the
// frame. A segment with an end that does not (a coordinate that is not a number, which coincident
// sites can give) is skipped: the line drawers clip nothing.
void drawSegments(VoronoiBuilder& builder, const ImageView& in, const ImageView& work, bool alphaFromInput);

}  // namespace zor::voronoi
