// Clearing the work image before the input-driven Voronoi effects draw into it, split over rows
// across threads.
#pragma once

#include <cstdint>

#include "effects/frame.h"

namespace zor::voronoi {

// Sets every byte of the image to 0.
void clearImage(const ImageView& image);

}  // namespace zor::voronoi
