#include "effects/gradient/edge_light.h"

#include "effects/gradient/luma_plane.h"
#include "host/mix.h"

namespace zor::gradient {

RowLoop chooseRowLoop(uint32_t bytesPerPixel, int32_t alphaIndex, bool delaySwitch) {
    if (bytesPerPixel == 3) return RowLoop::kRgb24;
    if (bytesPerPixel != 4) return RowLoop::kNone;
    if (alphaIndex == 0) return RowLoop::kKeepAlpha;
    if (alphaIndex == 1) return RowLoop::kAllBytes;
    return delaySwitch ? RowLoop::kNone : RowLoop::kOpaque;
}

void renderEdgeLight(LightingState& state, const FrameContext& ctx, const EdgeLightFrame& frame) {
    const uint32_t b = ctx.input.nBytesPerPixel;
    const uint32_t width = ctx.format.nWidth;
    const uint32_t height = ctx.format.nHeight;
    const bool hasPixels = width >= 1 && height >= 1 && (b == 3 || b == 4);
    if (hasPixels) {
        fillLumaPlane(state.pLumaPlane.get(), ctx.input);
        const LightPlanes planes{state.pLumaPlane.get(), state.pLightTable.get()};
        runRowLoop(chooseRowLoop(b, frame.alphaIndex, frame.delaySwitch), ctx.input.pPixels, ctx.work.pPixels, width,
                   height, planes, frame.light);
    }
    mixFxAmount(ctx.output.pPixels, ctx.input.pPixels, ctx.work.pPixels, width, height, b, uint32_t(frame.amount),
                frame.alphaIndex < 2);
}

}  // namespace zor::gradient
