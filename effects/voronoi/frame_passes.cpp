/*
 * Zeroes an image row by row, handing ranges of rows to parallelFor; an image whose rows hold no
 * bytes is left as is.
 */
#include "effects/voronoi/frame_passes.h"

#include <cstring>

#include "host/parallel.h"

namespace zor::voronoi {

void clearImage(const ImageView& image) {
    const size_t rowBytes = image.rowBytes();
    if (rowBytes == 0) return;
    parallelFor(image.nHeight, rowBytes, [&image, rowBytes](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) std::memset(image.row(uint32_t(y)), 0, rowBytes);
    });
}

}  // namespace zor::voronoi
