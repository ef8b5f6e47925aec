#include "effects/gradient/luma_plane.h"

#include <cstddef>

#include "effects/gradient/parallel_rows.h"
#include "effects/luma.h"

namespace zor::gradient {

namespace {

// Every value depends on its own pixel only, so rows may be filled by any thread in any order.
template <class Luminance>
void fillPlane(int32_t* plane, const ImageView& input, Luminance luminance) {
    const int64_t height = input.nHeight;
    const size_t width = input.nWidth;
    const size_t b = input.nBytesPerPixel;
    const bool fork = worthForking(width, input.nHeight);
#pragma omp parallel for schedule(static) if (fork)
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* pixel = input.row(uint32_t(y));
        int32_t* out = plane + size_t(y) * width;
        for (size_t x = 0; x < width; ++x, pixel += b) out[x] = luminance(pixel);
    }
}

}  // namespace

void fillLumaPlane(int32_t* plane, const ImageView& input) {
    fillPlane(plane, input, [](const uint8_t* pixel) { return int32_t(computeLuma(pixel)); });
}

void fillHalfSumPlane(int32_t* plane, const ImageView& input) {
    fillPlane(plane, input, [](const uint8_t* pixel) { return (int32_t(pixel[0]) + pixel[1] + pixel[2]) >> 1; });
}

}  // namespace zor::gradient
