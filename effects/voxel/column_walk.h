// Internals of the column renderer shared by its portable walk and its AVX2 walk: the pixel rules,
// the ramp reciprocals and the block geometry. Not part of the effect's interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "effects/voxel/extrude_columns.h"

namespace zor::voxel::walk {

// The tallest bar a frame can produce: white (luma 254) at the largest scale.
inline constexpr int32_t kMaxBar = (254 * kMaxVoxelHeight) >> 8;

// 65536 / bar, truncated, for every bar a frame can produce: the ramp step of a bar is its colour
// difference scaled by this reciprocal, and a table lookup replaces the division per visible step.
// Entries 0 and 1 are unused (those bars keep the full difference).
inline constexpr std::array<int32_t, kMaxBar + 1> kRampReciprocals = [] {
    std::array<int32_t, kMaxBar + 1> table{};
    for (int32_t bar = 1; bar <= kMaxBar; ++bar) table[size_t(bar)] = 65536 / bar;
    return table;
}();

// Columns walked together, row by row across the block: a column walk alone touches one pixel per
// cache line and row; a block of neighbouring columns uses every line it reads, and the rows its
// bars paint ahead of the walk stay in the cache until the walk reaches them.
inline constexpr uint32_t kBlockColumns = 16;

// What byte 3 of a drawn pixel receives.
enum class AlphaRule {
    None,    // 3-byte pixels: there is no byte 3
    Copy,    // byte 3 of the step's source pixel
    Ramp,    // a fourth channel, ramped like the colour bytes
    Opaque,  // 255
};

template <AlphaRule kAlpha>
inline constexpr int kChannels = kAlpha == AlphaRule::Ramp ? 4 : 3;

// Byte 3 of a drawn pixel under the copy and opaque rules (the ramp rule writes it as a channel).
template <AlphaRule kAlpha>
inline void writeAlpha(uint8_t* pixel, const uint8_t* source) {
    if constexpr (kAlpha == AlphaRule::Copy) pixel[3] = source[3];
    if constexpr (kAlpha == AlphaRule::Opaque) pixel[3] = 255;
}

// One block's walk. inStart and workStart point at counted row 0 (the walk's start row); rowStep is
// the signed byte distance from one counted row to the next. Step r reads counted row
// r + sourceOffset: 1 in the unflipped walk (the start pixel is only the seed), 0 in the flipped
// walk (step 0 reads the start pixel itself).
struct BlockWalk {
    const uint8_t* inStart;
    uint8_t* workStart;
    ptrdiff_t rowStep;
    ptrdiff_t nHeight;
    ptrdiff_t sourceOffset;
    int32_t nVoxelHeight;
};

// The portable walk of columns x0 .. x0 + count - 1 (count at most kBlockColumns).
template <uint32_t kBpp, AlphaRule kAlpha>
void walkBlockPortable(const BlockWalk& walk, uint32_t x0, uint32_t count);

// The AVX2 walk of a full block of kBlockColumns columns from x0: the same bytes as the portable
// walk. Only for nVoxelHeight 0..kMaxVoxelHeight and when isaAvailable(Isa::kAvx2) holds (a build
// without AVX2 variants walks the block portably).
template <uint32_t kBpp, AlphaRule kAlpha>
void walkBlockAvx2(const BlockWalk& walk, uint32_t x0);

}  // namespace zor::voxel::walk
