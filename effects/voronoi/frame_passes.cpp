#include "effects/voronoi/frame_passes.h"

#include <cstring>

namespace zor::voronoi {
namespace {

// Below this many bytes a team of threads costs more than it saves; the loop then runs on the
// calling thread, computing the same bytes.
constexpr size_t kParallelBytes = size_t(1) << 16;

}  // namespace

void clearImage(const ImageView& image) {
    const int64_t rows = image.nHeight;
    const size_t rowBytes = image.rowBytes();
    if (rowBytes == 0) return;
#pragma omp parallel for schedule(static) if (image.byteCount() >= kParallelBytes)
    for (int64_t y = 0; y < rows; ++y) std::memset(image.row(uint32_t(y)), 0, rowBytes);
}

}  // namespace zor::voronoi
