// The frames the platform host feeds: the same bytes on every target, with smooth gradients, hard
// edges, a moving disc and some noise, so that every effect has edges, flat areas and texture to
// work on; alpha varies too.
#pragma once

#include <cstdint>

namespace zor::platform {

inline void fillScene(uint8_t* frame, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t seed) {
    uint32_t noise = seed * 2654435761u + 12345u;
    const uint32_t cx = (width * (2 + seed % 5)) / 8, cy = (height * (3 + seed % 3)) / 8;
    const uint32_t radius = (width < height ? width : height) / 3 + 1;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const uint32_t dx = x > cx ? x - cx : cx - x, dy = y > cy ? y - cy : cy - y;
            const bool disc = dx * dx + dy * dy < radius * radius;
            const bool stripe = ((x + seed) / 6) % 3 == 0;
            uint8_t* px = frame + (size_t(y) * width + x) * bytesPerPixel;
            const uint32_t grain = noise >> 28;
            px[0] = uint8_t(disc ? 230 - grain : (x * 255) / (width > 1 ? width - 1 : 1));
            px[1] = uint8_t(stripe ? 40 + grain : (y * 255) / (height > 1 ? height - 1 : 1));
            px[2] = uint8_t(((x + y) * 4 + seed * 16 + grain) & 0xFF);
            if (bytesPerPixel == 4) px[3] = uint8_t((x * 3 + y * 5 + seed * 7) & 0xFF);
        }
    }
}

}  // namespace zor::platform
