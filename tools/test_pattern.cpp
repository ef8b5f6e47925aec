#include "tools/test_pattern.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ffhost {
namespace {

struct Rgb {
    int64_t r, g, b;
};

// i in 0..n-1 spread over 0..span; 0 when there is a single step.
int64_t spread(int64_t i, int64_t n, int64_t span) { return n <= 1 ? 0 : i * span / (n - 1); }

// A small integer mixer (the "lowbias32" hash): repeatable pseudo-random bits for the text texture.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

int64_t squaredDistance(int64_t x, int64_t y, int64_t cx, int64_t cy) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

// Which side of the line a->b the point p lies on (the usual edge function of triangle fills).
int64_t edgeSide(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

Rgb grey(int64_t v) { return Rgb{v, v, v}; }

// Left half of the middle: soft gradient background with a soft glow and hard-edged shapes.
Rgb shapesPixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    Rgb c{30 + spread(x, w, 190), 50 + spread(y, h, 160), 210 - spread(x, w, 170)};
    const int64_t m = std::min(w, h);

    const int64_t glowX = w * 28 / 100, glowY = h * 74 / 100, glowR = m * 26 / 100;
    const int64_t glowD = squaredDistance(x, y, glowX, glowY);
    if (glowD < glowR * glowR) {
        const int64_t t = 255 - 255 * glowD / (glowR * glowR);
        c = Rgb{c.r + (255 - c.r) * t / 255, c.g + (250 - c.g) * t / 255, c.b + (210 - c.b) * t / 255};
    }

    const int64_t discR = m * 22 / 100;
    if (squaredDistance(x, y, w * 28 / 100, h * 30 / 100) <= discR * discR) c = Rgb{235, 120, 25};

    const int64_t ringOuter = m * 22 / 100, ringInner = ringOuter * 65 / 100;
    const int64_t ringD = squaredDistance(x, y, w * 72 / 100, h * 30 / 100);
    if (ringD > ringInner * ringInner && ringD <= ringOuter * ringOuter) c = Rgb{250, 250, 245};

    const int64_t s = m * 22 / 100, tx = w * 72 / 100, ty = h * 74 / 100;
    if (s > 0) {
        const int64_t ax = tx, ay = ty - s, bx = tx + s, by = ty + s * 3 / 4, cx = tx - s, cy = by;
        if (edgeSide(ax, ay, bx, by, x, y) >= 0 && edgeSide(bx, by, cx, cy, x, y) >= 0 &&
            edgeSide(cx, cy, ax, ay, x, y) >= 0)
            c = Rgb{25, 35, 110};
    }
    return c;
}

// Concentric rings whose spacing shrinks to two pixels at the square's half width.
Rgb zonePlatePixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    const int64_t phase = squaredDistance(x, y, w / 2, h / 2) * 256 / std::max(w, h) % 512;
    return grey(phase < 256 ? phase : 511 - phase);
}

// Dark glyphs of 5 x 7 pixels on paper, in words and lines of uneven length.
Rgb textPixel(int64_t x, int64_t y, int64_t w) {
    const Rgb paper{238, 232, 214}, ink{28, 28, 36};
    constexpr int64_t kMargin = 3, kCellW = 6, kCellH = 10;
    if (x < kMargin || y < kMargin) return paper;
    const int64_t col = (x - kMargin) / kCellW, line = (y - kMargin) / kCellH;
    const int64_t gx = (x - kMargin) % kCellW, gy = (y - kMargin) % kCellH;
    if (gx >= 5 || gy >= 7) return paper;
    const int64_t columns = (w - kMargin) / kCellW;
    const int64_t lineLength = columns * (55 + int64_t(hash32(uint32_t(line) * 3u + 1u) % 45u)) / 100;
    if (col >= lineLength) return paper;
    if (hash32(uint32_t(line) * 131u + uint32_t(col) + 7u) % 6u == 0) return paper;  // a space
    const uint32_t glyph = hash32(uint32_t(line) * 7919u + uint32_t(col) * 31u + 1u) % 48u;
    const uint32_t bit = uint32_t(gy * 5 + gx);
    const uint32_t bits = bit < 32 ? hash32(glyph * 2654435761u + 12345u) : hash32(glyph + 999u);
    return (bits >> (bit % 32)) & 1u ? ink : paper;
}

// Black lines one pixel wide on white, every 2, 3, 4 and 5 pixels in four columns: vertical lines in
// the upper half, horizontal ones in the lower half.
Rgb lineWedgePixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    const int64_t spacing = 2 + x * 4 / w;
    const int64_t along = y < h / 2 ? x : y;
    return grey(along % spacing == 0 ? 0 : 255);
}

// A Siemens star of 18 black spokes on grey; the angle is the integer "diamond angle", which
// orders directions like the true angle without trigonometry.
Rgb starPixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    const int64_t radius = std::min(w, h) / 2 - 1;
    const int64_t dx = x - w / 2, dy = y - h / 2;
    if (radius <= 0 || dx * dx + dy * dy > radius * radius) return grey(128);
    if (dx == 0 && dy == 0) return grey(255);
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int64_t p = ay * 1024 / (ax + ay);
    int64_t angle;
    if (dx > 0 && dy >= 0) angle = p;
    else if (dx <= 0 && dy > 0) angle = 2048 - p;
    else if (dx < 0 && dy <= 0) angle = 2048 + p;
    else angle = 4096 - p;
    return grey((angle * 36 / 4096) % 2 == 0 ? 255 : 0);
}

// Right half of the middle: four squares of fine detail.
Rgb detailPixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    const int64_t halfW = w / 2, halfH = h / 2;
    const bool right = x >= halfW, lower = y >= halfH;
    const int64_t u = right ? x - halfW : x, v = lower ? y - halfH : y;
    const int64_t qw = right ? w - halfW : halfW, qh = lower ? h - halfH : halfH;
    if (!right && !lower) return zonePlatePixel(u, v, qw, qh);
    if (right && !lower) return textPixel(u, v, qw);
    if (!right) return lineWedgePixel(u, v, qw, qh);
    return starPixel(u, v, qw, qh);
}

Rgb colourBarPixel(int64_t x, int64_t w) {
    static constexpr Rgb kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                     {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    return kBars[x * 8 / w];
}

// Top eighth: the luminance ramp; bottom eighth: colour bars; between them the shapes on the left
// and the fine detail on the right.
Rgb samplePixel(int64_t x, int64_t y, int64_t w, int64_t h) {
    const int64_t band = h / 8;
    if (y < band) return grey(spread(x, w, 255));
    if (y >= h - band) return colourBarPixel(x, w);
    const int64_t midY = y - band, midH = h - 2 * band, leftW = w / 2;
    if (x < leftW) return shapesPixel(x, midY, leftW, midH);
    return detailPixel(x - leftW, midY, w - leftW, midH);
}

Rgb rampPixel(int64_t x, int64_t, int64_t w, int64_t) { return grey(spread(x, w, 255)); }

Rgb checkerPixel(int64_t x, int64_t y, int64_t, int64_t) { return grey(((x / 8 + y / 8) % 2) == 0 ? 255 : 0); }

template <class PixelFn>
Image drawWith(PixelFn pixel, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
    Image image = makeImage(width, height, bytesPerPixel);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* p = image.row(y);
        for (uint32_t x = 0; x < width; ++x, p += bytesPerPixel) {
            const Rgb c = pixel(int64_t(x), int64_t(y), int64_t(width), int64_t(height));
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            if (bytesPerPixel == 4) p[3] = 255;
        }
    }
    return image;
}

}  // namespace

bool isPatternName(std::string_view name) {
    return std::find(kPatternNames.begin(), kPatternNames.end(), name) != kPatternNames.end();
}

Image drawPattern(std::string_view name, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
    if (name == "sample") return drawWith(samplePixel, width, height, bytesPerPixel);
    if (name == "ramp") return drawWith(rampPixel, width, height, bytesPerPixel);
    if (name == "checker") return drawWith(checkerPixel, width, height, bytesPerPixel);
    throw std::invalid_argument("unknown pattern '" + std::string(name) + "'");
}

}  // namespace ffhost
