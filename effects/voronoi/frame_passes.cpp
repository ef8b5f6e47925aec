#include "effects/voronoi/frame_passes.h"

#include <cstring>

#include "host/mix.h"

namespace zor::voronoi {

void clearImage(const ImageView& image) {
    const int64_t rows = image.nHeight;
    const size_t rowBytes = image.rowBytes();
    if (rowBytes == 0) return;
#pragma omp parallel for schedule(static)
    for (int64_t y = 0; y < rows; ++y) std::memset(image.row(uint32_t(y)), 0, rowBytes);
}

void mixFrameRows(const ImageView& dst, const ImageView& src1, const ImageView& src2, uint32_t amount,
                  bool keepAlpha) {
    const int64_t rows = dst.nHeight;
    if (dst.nWidth == 0) return;
#pragma omp parallel for schedule(static)
    for (int64_t y = 0; y < rows; ++y) {
        const uint32_t row = uint32_t(y);
        mixFxAmount(dst.row(row), src1.row(row), src2.row(row), dst.nWidth, 1, dst.nBytesPerPixel, amount,
                    keepAlpha);
    }
}

}  // namespace zor::voronoi
