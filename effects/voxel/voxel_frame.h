// ZorCubes1's frame: the four parameters turned into the frame's integers, the column walk into the
// work image, and the FX Amount mix into output slot 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/frame.h"

namespace zor::voxel {

// Parameter order of the plug-in's table.
enum VoxelParam : size_t { kVoxelHeight, kVoxelDirection, kVoxelAlphaMode, kVoxelFxAmount, kVoxelParamCount };

// The integers of one frame, recomputed from the parameter values every frame.
struct VoxelFrameIntegers {
    int32_t nVoxelHeight = 0;  // 0..192, the bar height scale
    bool fFlip = false;        // true: columns walked from memory row 0 toward the last row
    int32_t nAlphaIndex = 0;   // 0, 1 or 2
    uint32_t nAmount = 0;      // 0..255, weight of the effect image in the mix
    bool fKeepAlpha = false;   // the mix keeps the input's alpha (alpha index 0 or 1)
};

// From parameter values already clamped to 0..1. A NaN maps as 0 wherever it is scaled (so a NaN
// Voxel Height gives flat bars and toggles nothing) and a NaN Direction is not above 0.5.
VoxelFrameIntegers voxelFrameIntegers(std::span<const float> params, uint32_t nOrientation);

// The effect body after the framework's prologue: draws the work image and mixes it with the input
// into the output. Always succeeds.
bool renderVoxelFrame(const FrameContext& ctx);

}  // namespace zor::voxel
