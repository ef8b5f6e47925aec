#include "host/mix.h"

#include <cstddef>
#include <cstring>

#include "host/parallel.h"

namespace zor {
namespace {

// At amount 0 both forms give src1 and at 255 src2, byte for byte (the rounding term 127 never
// reaches 255): the mix is then a copy, as fast as memory allows. Amount 1, the effects' default,
// is the usual case.
const uint8_t* copiedSource(const uint8_t* src1, const uint8_t* src2, uint32_t a) {
    return a == 0 ? src1 : a == 255 ? src2 : nullptr;
}

// One row of the plus form on 4-byte pixels; byte 3 takes the input's alpha or 255.
void mixRowPlus(uint8_t* __restrict dst, const uint8_t* __restrict src1, const uint8_t* __restrict src2,
                size_t bytes, uint32_t a, bool keepAlpha) {
    if (const uint8_t* copied = copiedSource(src1, src2, a)) {
        std::memmove(dst, copied, bytes);
    } else {
        const uint16_t inverse = static_cast<uint16_t>(255 - a), amount = static_cast<uint16_t>(a);
        for (size_t i = 0; i < bytes; ++i) dst[i] = mixPlus16(inverse, amount, src1[i], src2[i]);
    }
    for (size_t i = 3; i < bytes; i += 4) dst[i] = keepAlpha ? src1[i] : 255;
}

// One row of the over form on 3-byte pixels.
void mixRowOver(uint8_t* __restrict dst, const uint8_t* __restrict src1, const uint8_t* __restrict src2,
                size_t bytes, uint32_t a) {
    if (const uint8_t* copied = copiedSource(src1, src2, a)) return void(std::memmove(dst, copied, bytes));
    const OverFactors f = overFactors(a);
    for (size_t i = 0; i < bytes; ++i) dst[i] = mixOver16(f, src1[i], src2[i]);
}

// One row at offset of the frames. A row mixed in place reads each byte before it writes it, so a
// dst that is src1 takes a private copy of the row first; only a caller that mixes in place gets
// there, none of the effects does.
void mixRow(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, size_t offset, size_t rowBytes,
            uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha) {
    const uint8_t* in = src1 + offset;
    uint8_t* out = dst + offset;
    if (out == in) {
        uint8_t copy[4096];
        for (size_t start = 0; start < rowBytes; start += sizeof copy) {
            const size_t n = rowBytes - start < sizeof copy ? rowBytes - start : sizeof copy;
            std::memcpy(copy, in + start, n);
            if (bytesPerPixel == 4) mixRowPlus(out + start, copy, src2 + offset + start, n, amount, keepAlpha);
            else mixRowOver(out + start, copy, src2 + offset + start, n, amount);
        }
    } else if (bytesPerPixel == 4) {
        mixRowPlus(out, in, src2 + offset, rowBytes, amount, keepAlpha);
    } else {
        mixRowOver(out, in, src2 + offset, rowBytes, amount);
    }
}

}  // namespace

void mixFxAmount(uint8_t* dst, const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height,
                 uint32_t bytesPerPixel, uint32_t amount, bool keepAlpha) {
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return;
    if (width < 1 || height < 1) return;
    if (amount > 255) amount = 255;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    // Rows are independent, so blocks of rows go to the thread pool; every byte is the same whoever
    // computes it.
    parallelFor(height, rowBytes, [=](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y)
            mixRow(dst, src1, src2, y * rowBytes, rowBytes, bytesPerPixel, amount, keepAlpha);
    });
}

}  // namespace zor
