#include "effects/voronoi/frame_passes.h"

#include <cstring>

#include "host/mix.h"

namespace zor::voronoi {
namespace {

// Below this many bytes a team of threads costs more than it saves; the loop then runs on the
// calling thread, computing the same bytes.
constexpr size_t kParallelBytes = size_t(1) << 16;

// mixPlus in 16-bit lanes: the sum (255 - a) * s1 + a * s2 + 127 stays below 65153, and for every
// v up to 65534, v / 255 = (v + 1 + (v >> 8)) >> 8. Twice the lanes of the 32-bit form per vector.
inline uint8_t mixPlus16(uint16_t inverse, uint16_t amount, uint8_t s1, uint8_t s2) {
    const uint16_t v = static_cast<uint16_t>(inverse * s1 + amount * s2 + 127);
    return static_cast<uint8_t>((v + 1 + (v >> 8)) >> 8);
}

}  // namespace

void clearImage(const ImageView& image) {
    const int64_t rows = image.nHeight;
    const size_t rowBytes = image.rowBytes();
    if (rowBytes == 0) return;
#pragma omp parallel for schedule(static) if (image.byteCount() >= kParallelBytes)
    for (int64_t y = 0; y < rows; ++y) std::memset(image.row(uint32_t(y)), 0, rowBytes);
}

namespace {

// One row of mixFxAmount's result, by its exact formulas, without its copy of src1 into dst first.
// Each pixel is read before it is written, so dst may be src1 (a host's record may name one buffer
// for both slots).
void mixRow(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t bpp, uint32_t amount,
            bool keepAlpha) {
    const size_t bytes = size_t(width) * bpp;
    if (bpp == 3) {
        for (size_t i = 0; i < bytes; ++i) dst[i] = mixOver(amount, src1[i], src2[i]);
        return;
    }
    if (dst == src1) {
        for (size_t i = 0; i < bytes; i += 4) {
            const uint8_t alpha = keepAlpha ? src1[i + 3] : uint8_t(255);
            dst[i] = mixPlus(amount, src1[i], src2[i]);
            dst[i + 1] = mixPlus(amount, src1[i + 1], src2[i + 1]);
            dst[i + 2] = mixPlus(amount, src1[i + 2], src2[i + 2]);
            dst[i + 3] = alpha;
        }
        return;
    }
    // Separate buffers: one flat pass over every byte (it vectorises), then the alpha bytes.
    const uint16_t inverse = static_cast<uint16_t>(255 - amount);
    const uint16_t forward = static_cast<uint16_t>(amount);
    for (size_t i = 0; i < bytes; ++i) dst[i] = mixPlus16(inverse, forward, src1[i], src2[i]);
    for (size_t i = 3; i < bytes; i += 4) dst[i] = keepAlpha ? src1[i] : uint8_t(255);
}

}  // namespace

void mixFrameRows(const ImageView& dst, const ImageView& src1, const ImageView& src2, uint32_t amount,
                  bool keepAlpha) {
    const uint32_t bpp = dst.nBytesPerPixel;
    if (dst.nWidth == 0 || (bpp != 3 && bpp != 4)) return;
    if (amount > 255) amount = 255;
    const int64_t rows = dst.nHeight;
#pragma omp parallel for schedule(static) if (dst.byteCount() >= kParallelBytes)
    for (int64_t y = 0; y < rows; ++y) {
        const uint32_t row = uint32_t(y);
        mixRow(dst.row(row), src1.row(row), src2.row(row), dst.nWidth, bpp, amount, keepAlpha);
    }
}

}  // namespace zor::voronoi
