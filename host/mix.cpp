#include "host/mix.h"

#include <cstddef>
#include <cstring>

namespace zor {

void mixFxAmount(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width,
                 uint32_t height, uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha) {
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return;
    if (amount > 255) amount = 255;
    const size_t n = size_t(width) * height * bytesPerPixel;
    if (dst != src1) std::memmove(dst, src1, n);
    if (width < 1 || height < 1) return;
    if (bytesPerPixel == 4) {
        for (size_t i = 0; i < n; i += 4) {
            dst[i] = mixPlus(amount, src1[i], src2[i]);
            dst[i + 1] = mixPlus(amount, src1[i + 1], src2[i + 1]);
            dst[i + 2] = mixPlus(amount, src1[i + 2], src2[i + 2]);
            if (!keepAlpha) dst[i + 3] = 255;
        }
    } else {
        for (size_t i = 0; i < n; ++i) dst[i] = mixOver(amount, src1[i], src2[i]);
    }
}

}  // namespace zor
