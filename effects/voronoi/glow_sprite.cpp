#include "effects/voronoi/glow_sprite.h"

#include <cstddef>

namespace zor::voronoi {
namespace {

// The fall-off at whole distances 0..52 from the centre; 0 from 53 on.
constexpr uint8_t kRadialProfile[54] = {
    255, 255, 255, 254, 253, 250, 246, 241, 233, 224, 214, 201, 189,  //
    177, 164, 152, 141, 132, 123, 114, 107, 102, 95,  91,  87,  83,   //
    79,  76,  72,  69,  66,  63,  60,  57,  54,  50,  47,  44,  40,   //
    37,  34,  30,  27,  23,  21,  18,  15,  14,  12,  11,  10,  9,    //
    9,   0};

// The frame by distance from the nearest edge: 0 for the last row or column, 1 for the first row or
// column and the last but one; nothing from 13 on.
constexpr uint8_t kEdgeProfile[13] = {6, 7, 8, 9, 9, 10, 12, 13, 13, 14, 9, 9, 9};

constexpr int kRadialEnd = 53;

constexpr int intSqrt(int s) {
    int k = 0;
    while ((k + 1) * (k + 1) <= s) ++k;
    return k;
}

// Between two whole distances the fall-off is interpolated linearly in the squared distance,
// rounded to nearest, so that the table needs integers only.
constexpr int radialValue(int squaredDistance) {
    const int k = intSqrt(squaredDistance);
    if (k >= kRadialEnd) return 0;
    const int drop = kRadialProfile[k] - kRadialProfile[k + 1];
    const int span = 2 * k + 1;
    const int part = squaredDistance - k * k;
    return kRadialProfile[k] - (2 * drop * part + span) / (2 * span);
}

constexpr int edgeValue(int row, int col) {
    const int last = kGlowSpriteSize - 1;
    int e = col + 1;
    if (last - col < e) e = last - col;
    if (row + 1 < e) e = row + 1;
    if (last - row < e) e = last - row;
    return e < 13 ? kEdgeProfile[e] : 0;
}

constexpr std::array<uint8_t, kGlowSpriteSize * kGlowSpriteSize> makeGlowSprite() {
    std::array<uint8_t, kGlowSpriteSize * kGlowSpriteSize> sprite{};
    for (int row = 0; row < kGlowSpriteSize; ++row) {
        for (int col = 0; col < kGlowSpriteSize; ++col) {
            const int dr = row - kGlowSpriteCentre;
            const int dc = col - kGlowSpriteCentre;
            int value;
            if (dr >= -2 && dr <= 2 && dc >= -2 && dc <= 2) {
                value = 255;
            } else {
                value = radialValue(dr * dr + dc * dc);
                if (value > 254) value = 254;
                const int edge = edgeValue(row, col);
                if (edge > value) value = edge;
            }
            sprite[size_t(row) * kGlowSpriteSize + size_t(col)] = static_cast<uint8_t>(value);
        }
    }
    return sprite;
}

}  // namespace

// Built when the library loads: some compilers refuse a compile-time evaluation this long.
const std::array<uint8_t, kGlowSpriteSize * kGlowSpriteSize> glowSprite = makeGlowSprite();

}  // namespace zor::voronoi
