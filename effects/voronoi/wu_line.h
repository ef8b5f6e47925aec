// Anti-aliased line segments after Xiaolin Wu, in the integer form: a 16-bit error accumulator
// whose top byte weighs the pair of pixels straddling the line at each step along the major axis.
// Ends, and horizontal, vertical and exact-diagonal lines, are drawn in full colour.
//
// A weighted pixel is not a plain cross-fade: each colour byte moves between the smaller and the
// larger of the line's byte and the pixel's byte, and which end stands for the line is decided per
// pixel by whether the pixel is brighter than the line. Where segments cross, the brighter of the
// two keeps more of its colour.
//
// Image rows are width pixels with no gap; colour bytes 0, 1, 2 are written as given, byte 3 of a
// 4-byte pixel takes the line's alpha unblended. Both ends must lie inside the image: every pixel
// read or written lies in the rectangle they span. Nothing is allocated; nothing can fail.
#pragma once

#include <cstdint>

namespace zor::voronoi {

void drawWuLine32(uint8_t* image, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a);

void drawWuLine24(uint8_t* image, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2);

// The rows rowBegin .. rowEnd - 1 of the same line, and nothing else: the pixels there get exactly
// the bytes the whole line gives them. Every pixel depends only on the lines drawn over it, in
// order, so bands of rows can be drawn by separate threads with the bytes of one whole pass.
struct RowBand {
    int32_t nBegin;
    int32_t nEnd;
};

void drawWuLine32(uint8_t* image, int32_t width, RowBand rows, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a);

void drawWuLine24(uint8_t* image, int32_t width, RowBand rows, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2);

// Luminance weights on bytes 0, 1, 2, summed in this order in double precision.
inline double wuLuminance(uint8_t b0, uint8_t b1, uint8_t b2) {
    return (0.114 * b0 + 0.587 * b1) + 0.299 * b2;
}

// One colour byte of a blended pixel: lo + (hi - lo) * (k / 255) in double precision, truncated.
inline uint8_t wuBlendByte(uint8_t line, uint8_t background, uint32_t k) {
    const uint8_t lo = line < background ? line : background;
    const uint8_t hi = line < background ? background : line;
    return static_cast<uint8_t>(lo + double(hi - lo) * (double(k) / 255.0));
}

}  // namespace zor::voronoi
