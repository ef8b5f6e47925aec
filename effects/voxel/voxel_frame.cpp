#include "effects/voxel/voxel_frame.h"

#include "effects/voxel/extrude_columns.h"
#include "host/mix.h"

namespace zor::voxel {

VoxelFrameIntegers voxelFrameIntegers(std::span<const float> params, uint32_t nOrientation) {
    VoxelFrameIntegers f;
    // An orientation of 2 stores the frame bottom-up, so the bars must grow the other way in memory.
    f.fFlip = nOrientation == 2;
    // Voxel Height passes through flat bars at 0.5: below it the bars grow the other way.
    const float centred = params[kVoxelHeight] - 0.5f;
    int32_t v = scaleParam(centred, 384.0f);
    if (v < 0) {
        f.fFlip = !f.fFlip;
        v = -v;
    }
    f.nVoxelHeight = v;
    if (params[kVoxelDirection] > 0.5f) f.fFlip = !f.fFlip;
    f.nAlphaIndex = scaleParam(params[kVoxelAlphaMode], 2.0f);
    f.nAmount = uint32_t(scaleParam(params[kVoxelFxAmount], 255.0f));
    f.fKeepAlpha = f.nAlphaIndex == 0 || f.nAlphaIndex == 1;
    return f;
}

bool renderVoxelFrame(const FrameContext& ctx) {
    const VoxelFrameIntegers f = voxelFrameIntegers(ctx.params, ctx.format.nOrientation);
    const uint32_t w = ctx.format.nWidth;
    const uint32_t h = ctx.format.nHeight;
    const uint32_t bpp = ctx.input.nBytesPerPixel;
    extrudeColumns(ctx.input.pPixels, w, h, bpp, f.nVoxelHeight, f.nAlphaIndex, f.fFlip, ctx.work.pPixels);
    mixFxAmount(ctx.output.pPixels, ctx.input.pPixels, ctx.work.pPixels, w, h, bpp, f.nAmount, f.fKeepAlpha);
    return true;
}

}  // namespace zor::voxel
