// The soft round glow that ZorTessela1 stamps along its Voronoi segments: 128 x 128 bytes, row by
// row, with a 255 core on the 5 x 5 block around row 63, column 63, a radial fall-off that reaches 0
// at a radius of 53, and a faint square frame along the four edges.
#pragma once

#include <array>
#include <cstdint>

namespace zor::voronoi {

inline constexpr int kGlowSpriteSize = 128;
inline constexpr int kGlowSpriteCentre = 63;

extern const std::array<uint8_t, kGlowSpriteSize * kGlowSpriteSize> glowSprite;

}  // namespace zor::voronoi
