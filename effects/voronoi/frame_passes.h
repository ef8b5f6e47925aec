// The whole-frame passes around the drawing of the input-driven Voronoi effects: clearing the work
// image and the FX Amount mix, split over rows across threads. Each row's bytes are computed
// exactly as by a single pass, so the result does not depend on the thread count.
#pragma once

#include <cstdint>

#include "effects/frame.h"

namespace zor::voronoi {

// Sets every byte of the image to 0.
void clearImage(const ImageView& image);

// mixFxAmount(dst, src1, src2, ...) over the whole frame, one row per call in a parallel loop.
void mixFrameRows(const ImageView& dst, const ImageView& src1, const ImageView& src2, uint32_t amount,
                  bool keepAlpha);

}  // namespace zor::voronoi
