// The column renderer: every input pixel becomes a bar standing on it and pointing along its
// column toward the far edge, as tall as its luminance allows. Each column is painted front to back
// with one silhouette value, so nearer bars hide farther ones.
#pragma once

#include <cstdint>

#include "host/cpu_features.h"

namespace zor::voxel {

// Largest bar scale a frame produces (|trunc((Voxel Height - 0.5) * 384)| at 0 or 1).
inline constexpr int32_t kMaxVoxelHeight = 192;

// Draws every column of pWorkBuffer (nWidth x nHeight pixels of nBytesPerPixel bytes, rows back to
// back) from the same column of pInput. With fFlip false each column is walked from the last
// memory row toward row 0, with fFlip true from row 0 toward the last row. nVoxelHeight is
// 0..kMaxVoxelHeight; nAlphaIndex (0, 1 or 2) says what byte 3 of 4-byte pixels receives.
// Pixel sizes other than 3 and 4, and frames of fewer than 2 rows, draw nothing. The work image is
// never cleared: the far-edge row of a column that no bar reaches keeps its earlier contents.
void extrudeColumns(const uint8_t* pInput, uint32_t nWidth, uint32_t nHeight, uint32_t nBytesPerPixel,
                    int32_t nVoxelHeight, int32_t nAlphaIndex, bool fFlip, uint8_t* pWorkBuffer);

// The same with a chosen instruction set (one that isaAvailable reports), for comparing them.
void extrudeColumns(const uint8_t* pInput, uint32_t nWidth, uint32_t nHeight, uint32_t nBytesPerPixel,
                    int32_t nVoxelHeight, int32_t nAlphaIndex, bool fFlip, uint8_t* pWorkBuffer, Isa isa);

}  // namespace zor::voxel
