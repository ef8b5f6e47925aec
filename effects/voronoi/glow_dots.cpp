#include "effects/voronoi/glow_dots.h"

#include <algorithm>
#include <cmath>

#include "effects/voronoi/glow_sprite.h"

namespace zor::voronoi {
namespace {

// trunc(sqrt(trunc(dx)^2 + trunc(dy)^2)): the squares summed in integers, the root in double.
int32_t truncatedDistance(float dx, float dy) {
    const int64_t ix = static_cast<int64_t>(dx);
    const int64_t iy = static_cast<int64_t>(dy);
    return static_cast<int32_t>(std::sqrt(static_cast<double>(ix * ix + iy * iy)));
}

// Weight of a dot d pixels from the nearer end: 1 - d / denom within 0.01 .. 1. A dot at an end of
// a segment whose denom is 0 (a segment shorter than a pixel, or Tween Scale 0) divides 0 by 0; it
// takes the full weight, as it does at an end of any other segment.
float dotWeight(int32_t d, float denom) {
    float weight = 1.0f - static_cast<float>(d) / denom;
    if (weight != weight) weight = 1.0f;
    if (weight < 0.01f) weight = 0.01f;
    if (weight > 1.0f) weight = 1.0f;
    return weight;
}

// The 16.16 sprite walk of one dot centred on pixel (cx, cy) with size s.
void stampDot(const ImageView& out, int64_t cx, int64_t cy, int32_t size, float weight) {
    const int64_t step16 = 8388608 / size;  // 128 sprite pixels in 16.16 over `size` pixels
    const int64_t half = size >> 1;
    const int64_t width = out.nWidth;
    const int64_t height = out.nHeight;
    const uint32_t bpp = out.nBytesPerPixel;
    // Offsets j = 0 .. 2 * half - 1 cover pixels c - half + j; those outside the frame are skipped
    // but still advance the sprite position.
    const int64_t colFirst = std::max<int64_t>(0, half - cx);
    const int64_t colEnd = std::min<int64_t>(2 * half, width - cx + half);
    const int64_t rowFirst = std::max<int64_t>(0, half - cy);
    const int64_t rowEnd = std::min<int64_t>(2 * half, height - cy + half);
    for (int64_t j = rowFirst; j < rowEnd; ++j) {
        const uint8_t* spriteRow = glowSprite.data() + ((j * step16) >> 16) * kGlowSpriteSize;
        uint8_t* pixel = out.row(uint32_t(cy - half + j)) + size_t(cx - half + colFirst) * bpp;
        for (int64_t i = colFirst; i < colEnd; ++i, pixel += bpp) {
            const uint8_t sample = spriteRow[(i * step16) >> 16];
            const int32_t sum = static_cast<int32_t>(static_cast<float>(sample) * weight) + pixel[0];
            const int32_t b0 = sum < 255 ? sum : 255;
            pixel[0] = static_cast<uint8_t>(b0);
            pixel[1] = pixel[2] = static_cast<uint8_t>((b0 >> 1) + (b0 >> 2));
            if (bpp == 4) pixel[3] = 255;
        }
    }
}

}  // namespace

GlowDotSettings glowDotSettings(float density, float dotScale, float tweenScale) {
    return GlowDotSettings{std::max(0.2f, (1.0f - density) * 20.0f), dotScale, tweenScale};
}

void stampGlowDots(const ImageView& out, float x1, float y1, float x2, float y2, const GlowDotSettings& settings) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const int32_t len = truncatedDistance(dx, dy);
    int32_t n = 1;
    float stepX = dx, stepY = dy;
    if (len > 0) {
        n = static_cast<int32_t>(static_cast<float>(len) / settings.flSpacing);
        if (n < 1) n = 1;
        stepX = dx / static_cast<float>(n);
        stepY = dy / static_cast<float>(n);
    }
    const float denom = static_cast<float>(len) * (10.0f * settings.flTweenScale);
    const float dotScale = 32.0f * settings.flDotScale;
    const int64_t width = out.nWidth;
    const int64_t height = out.nHeight;
    float px = x1, py = y1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = std::min(truncatedDistance(px - x1, py - y1), truncatedDistance(px - x2, py - y2));
        const float weight = dotWeight(d, denom);
        const int64_t cx = static_cast<int64_t>(px) + (width >> 1);
        const int64_t cy = static_cast<int64_t>(py) + (height >> 1);
        if (cx > 0 && cx <= width - 2 && cy > 0 && cy <= height - 2) {
            int32_t size = static_cast<int32_t>(dotScale * weight);
            if (size < 2) size = 2;
            stampDot(out, cx, cy, size, weight);
        }
        px = px + stepX;
        py = py + stepY;
    }
}

}  // namespace zor::voronoi
