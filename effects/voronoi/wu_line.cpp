/*
 * Draws one anti-aliased segment into an image of 3- or 4-byte pixels, optionally limited to a
 * band of rows. A WuCanvas holds the image, band, colour and alpha: plot writes the full colour,
 * and blend weighs that colour against the pixel already there. drawWuLine draws horizontal,
 * vertical and exact-diagonal lines with plot alone; any other line is stepped along its major
 * axis with a 16-bit accumulator, blending one pixel pair per interior step. The four entry points
 * only choose the pixel size and the band.
 */
#include "effects/voronoi/wu_line.h"

#include <cstddef>
#include <cstdint>

namespace zor::voronoi {

namespace {

// kBytes is the pixel size, 3 or 4; only the 4-byte canvas writes byte 3.
template <size_t kBytes>
class WuCanvas {
public:
    WuCanvas(uint8_t* image, int32_t width, RowBand rows, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t alpha)
        : pImage(image), nWidth(width), rows_(rows), aColour{c0, c1, c2}, nAlpha(alpha) {}

    void plot(int32_t x, int32_t y) const {
        // The band test comes after the line's arithmetic, so a banded pass gives its rows the
        // same bytes the whole line would.
        if (y < rows_.nBegin || y >= rows_.nEnd) return;
        uint8_t* p = pixel(x, y);
        p[0] = aColour[0];
        p[1] = aColour[1];
        p[2] = aColour[2];
        if constexpr (kBytes == 4) p[3] = nAlpha;
    }

    // share: the line's part, 0..255. The background's order against the line by luminance
    // decides whether share or its complement weighs the upper end of each byte's interval.
    void blend(int32_t x, int32_t y, uint32_t share, double lineLuminance) const {
        if (y < rows_.nBegin || y >= rows_.nEnd) return;
        uint8_t* p = pixel(x, y);
        const double background = wuLuminance(p[0], p[1], p[2]);
        // For share 0..255, share ^ 0xFF equals 255 - share, so a pixel brighter than the line
        // flips which end of each byte's interval the line's part weighs.
        const uint32_t k = background <= lineLuminance ? share : (share ^ 0xFFu);
        p[0] = wuBlendByte(aColour[0], p[0], k);
        p[1] = wuBlendByte(aColour[1], p[1], k);
        p[2] = wuBlendByte(aColour[2], p[2], k);
        if constexpr (kBytes == 4) p[3] = nAlpha;
    }

    double lineLuminance() const { return wuLuminance(aColour[0], aColour[1], aColour[2]); }

private:
    uint8_t* pixel(int32_t x, int32_t y) const {
        // The offset is computed in ptrdiff_t, so y * width does not overflow 32 bits.
        return pImage + (ptrdiff_t(y) * nWidth + x) * ptrdiff_t(kBytes);
    }

    uint8_t* pImage;
    ptrdiff_t nWidth;
    RowBand rows_;
    uint8_t aColour[3];
    uint8_t nAlpha;
};

// The accumulator has wrapped when it comes out below where it was. (A step of 0, which only a line
// more than 65536 times longer than it is tall can have, therefore never moves the minor axis.)
inline bool advanceAccumulator(uint16_t& acc, uint32_t step) {
    const uint16_t old = acc;
    acc = static_cast<uint16_t>(acc + step);
    return acc < old;
}

template <size_t kBytes>
void drawWuLine(const WuCanvas<kBytes>& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The ends are ordered so that y grows from y0 to y1, which lets every loop below only
    // increment y.
    if (y0 > y1) {
        int32_t t = x0;
        x0 = x1;
        x1 = t;
        t = y0;
        y0 = y1;
        y1 = t;
    }
    // Both ends get the full colour; the loops below cover only the pixels strictly between them.
    canvas.plot(x0, y0);
    // Differences are taken in 64 bits because two int32 ends can lie more than INT32_MAX apart.
    const int64_t dx = int64_t(x1) - x0;
    const int32_t xdir = dx >= 0 ? 1 : -1;
    const uint64_t adx = uint64_t(dx >= 0 ? dx : -dx);
    const uint64_t dy = uint64_t(int64_t(y1) - y0);

    if (dy == 0) {
        for (uint64_t i = 1; i <= adx; ++i) canvas.plot(x0 + int32_t(i) * xdir, y0);
        return;
    }
    if (adx == 0) {
        for (uint64_t i = 1; i <= dy; ++i) canvas.plot(x0, y0 + int32_t(i));
        return;
    }
    if (adx == dy) {
        for (uint64_t i = 1; i <= dy; ++i) canvas.plot(x0 + int32_t(i) * xdir, y0 + int32_t(i));
        return;
    }

    const double lineLuminance = canvas.lineLuminance();
    uint16_t acc = 0;
    int32_t x = x0;
    int32_t y = y0;
    if (adx > dy) {
        // This is the minor extent over the major one in 16.16 form, kept below 65536 because dy <
        // adx. For (0,0) to (4,1) the step is 16384, so the interior weights are 64, 128 and 192.
        const uint32_t step = uint32_t((dy << 16) / adx);
        for (uint64_t i = 1; i < adx; ++i) {
            if (advanceAccumulator(acc, step)) ++y;
            x += xdir;
            // The accumulator's top byte is the minor-axis fraction: the far pixel of the pair
            // gets it and the near pixel gets the rest.
            const uint32_t weight = acc >> 8;
            canvas.blend(x, y, 255 - weight, lineLuminance);
            canvas.blend(x, y + 1, weight, lineLuminance);
        }
    } else {
        const uint32_t step = uint32_t((adx << 16) / dy);
        for (uint64_t i = 1; i < dy; ++i) {
            if (advanceAccumulator(acc, step)) x += xdir;
            ++y;
            const uint32_t weight = acc >> 8;
            canvas.blend(x, y, 255 - weight, lineLuminance);
            canvas.blend(x + xdir, y, weight, lineLuminance);
        }
    }
    canvas.plot(x1, y1);
}

}  // namespace

namespace {
// This is the band that the unbanded entry points pass to the canvas.
constexpr RowBand kAllRows{INT32_MIN, INT32_MAX};
}

void drawWuLine32(uint8_t* image, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a) {
    drawWuLine(WuCanvas<4>(image, width, kAllRows, c0, c1, c2, a), x0, y0, x1, y1);
}

void drawWuLine24(uint8_t* image, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2) {
    // Alpha 0 is never written, because a 3-byte canvas has no byte 3.
    drawWuLine(WuCanvas<3>(image, width, kAllRows, c0, c1, c2, 0), x0, y0, x1, y1);
}

void drawWuLine32(uint8_t* image, int32_t width, RowBand rows, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a) {
    drawWuLine(WuCanvas<4>(image, width, rows, c0, c1, c2, a), x0, y0, x1, y1);
}

void drawWuLine24(uint8_t* image, int32_t width, RowBand rows, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  uint8_t c0, uint8_t c1, uint8_t c2) {
    drawWuLine(WuCanvas<3>(image, width, rows, c0, c1, c2, 0), x0, y0, x1, y1);
}

}  // namespace zor::voronoi
