// The 256 x 256 radial light table of the lighting effects: entry (j << 8) + i holds a value that
// grows with the distance of (i, j) from the table centre (128, 128). A gradient lookup lands on
// the table at an offset from the light position; the table turns that offset into light.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::gradient {

inline constexpr size_t kLightTableSide = 256;
inline constexpr size_t kLightTableSize = kLightTableSide * kLightTableSide;

// Half of the table's diagonal, 128 x sqrt(2), as the double nearest to it. The entries on whole
// steps of the radius depend on this exact constant, so it is kept as written.
inline constexpr double kHalfDiagonal = 181.01933598375618;

enum class LightTableShape {
    kSteppedRing,  // min(255, 8 x trunc(256 r / half-diagonal)): steps of 8, flat 255 outside r ~ 22.6
    kLinearRamp,   // trunc(256 r / half-diagonal x 2): 0 at the centre up to 512 in the corners
};

// One entry, in double precision in the order that fixes the borderline values: the integer
// square sum to double, its root, times 256, divided by the half-diagonal, then the shape's step.
int32_t lightTableEntry(LightTableShape shape, int32_t dx, int32_t dy);

// Fills all kLightTableSize entries of table, in blocks of rows on the thread pool.
void buildLightTable(int32_t* table, LightTableShape shape);

}  // namespace zor::gradient
