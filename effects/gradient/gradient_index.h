// The gradient lookup: a pixel's luminance steps to its upper and left neighbours, shifted by the
// light position, become one index of the light table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::gradient {

// ((c - up + nLightY) x 256 + (c - left + nLightX)) mod 65536. The column term is not clamped: a
// value outside 0..255 carries into or borrows from the row, and the row wraps over the table.
inline uint32_t tableIndex(int32_t c, int32_t up, int32_t left, int32_t nLightX, int32_t nLightY) {
    return uint32_t((c - up + nLightY) * 256 + (c - left + nLightX)) & 0xFFFFu;
}

// The index of pixel p of an nWidth x nHeight plane read as one flat run: row 0 takes its upper
// neighbour from the last row, the first pixel of a row its left neighbour from the end of the row
// above, and pixel 0 from the end of row 0. The row loops inline the same neighbours row by row.
inline uint32_t gradientIndex(const int32_t* L, size_t p, size_t nWidth, size_t nHeight, int32_t nLightX,
                              int32_t nLightY) {
    const size_t n = nWidth * nHeight;
    const int32_t up = p >= nWidth ? L[p - nWidth] : L[p - nWidth + n];
    const int32_t left = p >= 1 ? L[p - 1] : L[nWidth - 1];
    return tableIndex(L[p], up, left, nLightX, nLightY);
}

}  // namespace zor::gradient
