// The whole-frame passes around the drawing of the input-driven Voronoi effects: clearing the work
// image and the FX Amount mix, split over rows across threads. Each row's bytes are computed
// exactly as by a single pass, so the result does not depend on the thread count.
#pragma once

#include <cstdint>

#include "effects/frame.h"

namespace zor::voronoi {

// Sets every byte of the image to 0.
void clearImage(const ImageView& image);

// The bytes of mixFxAmount(dst, src1, src2, width, height, bpp, amount, keepAlpha) for the whole
// frame, rows split across threads; dst may be src1. Pixel sizes other than 3 and 4 touch nothing.
void mixFrameRows(const ImageView& dst, const ImageView& src1, const ImageView& src2, uint32_t amount,
                  bool keepAlpha);

}  // namespace zor::voronoi
