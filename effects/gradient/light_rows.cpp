#include "effects/gradient/light_rows.h"

#include "effects/gradient/gradient_index.h"
#include "effects/gradient/shade.h"

namespace zor::gradient {

namespace {

enum class ByteThree { kNone, kCopied, kShaded, kOpaque };

// The gradient lookup of gradientIndex, with the neighbours fetched row by row: the row above (the
// last row for row 0) and a running left value that starts at the pixel before the row in the
// flat plane (the end of row 0 for pixel 0).
template <size_t kBytes, ByteThree kByteThree>
void lightRows(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight, const LightPlanes& planes,
               const LightFactors& f) {
    if (nWidth < 1 || nHeight < 1) return;
    const size_t width = nWidth;
    const int64_t height = nHeight;
    const int32_t* plane = planes.pLumaPlane;
    const int32_t* table = planes.pLightTable;
    const int32_t* lightByValue = f.aLightByValue.data();
    const int32_t lightX = f.nLightX, lightY = f.nLightY, base = f.base, fade = f.fade;
#pragma omp parallel for schedule(static)
    for (int64_t y = 0; y < height; ++y) {
        const int32_t* row = plane + size_t(y) * width;
        const int32_t* above = y > 0 ? row - width : plane + size_t(height - 1) * width;
        int32_t left = y > 0 ? row[-1] : row[width - 1];
        const uint8_t* src = input + size_t(y) * width * kBytes;
        uint8_t* dst = out + size_t(y) * width * kBytes;
        for (size_t x = 0; x < width; ++x, src += kBytes, dst += kBytes) {
            const int32_t c = row[x];
            const int32_t light = lightByValue[table[tableIndex(c, above[x], left, lightX, lightY)]];
            left = c;
            dst[0] = shadeChannel(src[0], base, light, fade);
            dst[1] = shadeChannel(src[1], base, light, fade);
            dst[2] = shadeChannel(src[2], base, light, fade);
            if constexpr (kByteThree == ByteThree::kCopied) dst[3] = src[3];
            if constexpr (kByteThree == ByteThree::kShaded) dst[3] = shadeChannel(src[3], base, light, fade);
            if constexpr (kByteThree == ByteThree::kOpaque) dst[3] = 255;
        }
    }
}

}  // namespace

void lightRowsKeepAlpha(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                        const LightPlanes& planes, const LightFactors& factors) {
    lightRows<4, ByteThree::kCopied>(input, out, nWidth, nHeight, planes, factors);
}

void lightRowsAllBytes(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                       const LightPlanes& planes, const LightFactors& factors) {
    lightRows<4, ByteThree::kShaded>(input, out, nWidth, nHeight, planes, factors);
}

void lightRowsOpaque(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                     const LightPlanes& planes, const LightFactors& factors) {
    lightRows<4, ByteThree::kOpaque>(input, out, nWidth, nHeight, planes, factors);
}

void lightRows24(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight, const LightPlanes& planes,
                 const LightFactors& factors) {
    lightRows<3, ByteThree::kNone>(input, out, nWidth, nHeight, planes, factors);
}

void runRowLoop(RowLoop loop, const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                const LightPlanes& planes, const LightFactors& factors) {
    switch (loop) {
        case RowLoop::kKeepAlpha: lightRowsKeepAlpha(input, out, nWidth, nHeight, planes, factors); break;
        case RowLoop::kAllBytes: lightRowsAllBytes(input, out, nWidth, nHeight, planes, factors); break;
        case RowLoop::kOpaque: lightRowsOpaque(input, out, nWidth, nHeight, planes, factors); break;
        case RowLoop::kRgb24: lightRows24(input, out, nWidth, nHeight, planes, factors); break;
        case RowLoop::kNone: break;
    }
}

}  // namespace zor::gradient
