/*
 * Renders one edge-light frame. It fills the luminance plane, picks a row loop, refills the shade
 * and mix tables, then runs the loop from the input into the work image, writing the mixed output
 * in the same pass. When the frame is empty, the pixel size is not 3 or 4, or no loop applies, it
 * falls back to a separate FX Amount mix.
 */
#include "effects/gradient/edge_light.h"

#include "effects/gradient/luma_plane.h"
#include "effects/gradient/shade_tables.h"
#include "host/mix.h"

namespace zor::gradient {

RowLoop chooseRowLoop(uint32_t bytesPerPixel, int32_t alphaIndex, bool delaySwitch) {
    if (bytesPerPixel == 3) return RowLoop::kRgb24;
    if (bytesPerPixel != 4) return RowLoop::kNone;
    if (alphaIndex == 0) return RowLoop::kKeepAlpha;
    if (alphaIndex == 1) return RowLoop::kAllBytes;
    // Any other index, for example 2, is opaque unless the Delay Switch is set, which gives no
    // loop.
    return delaySwitch ? RowLoop::kNone : RowLoop::kOpaque;
}

// The mix is folded into the row loop: its output byte depends only on the input byte and the
// shaded byte at the same place, so the loop writes it from a table in the same pass.
void renderEdgeLight(LightingState& state, const FrameContext& ctx, const EdgeLightFrame& frame) {
    const uint32_t b = ctx.input.nBytesPerPixel;
    const uint32_t width = ctx.format.nWidth;
    const uint32_t height = ctx.format.nHeight;
    const uint32_t amount = uint32_t(frame.amount);
    // Indices 0 and 1 pass keepAlpha to the mix; index 2 does not.
    const bool keepAlpha = frame.alphaIndex < 2;
    if (width < 1 || height < 1 || (b != 3 && b != 4)) {
        mixFxAmount(ctx.output.pPixels, ctx.input.pPixels, ctx.work.pPixels, width, height, b, amount, keepAlpha);
        return;
    }
    fillLumaPlane(state.pLumaPlane.get(), ctx.input);
    const RowLoop loop = chooseRowLoop(b, frame.alphaIndex, frame.delaySwitch);
    // With no loop, the work image is left as it was and only mixed.
    if (loop == RowLoop::kNone) {
        mixFxAmount(ctx.output.pPixels, ctx.input.pPixels, ctx.work.pPixels, width, height, b, amount, keepAlpha);
        return;
    }
    ShadeTables& tables = state.shadeTables;
    // The shaded and mixed tables are refilled on every frame, since the light factors and the
    // amount can change between frames.
    fillShadedTable(tables, frame.light);
    fillMixedTable(tables, amount, b);
    LightLookup lookup;
    lookup.pLumaPlane = state.pLumaPlane.get();
    lookup.pLightTable = state.pLightTable.get();
    lookup.nLightX = frame.light.nLightX;
    lookup.nLightY = frame.light.nLightY;
    lookup.pShaded = tables.pShaded.get();
    lookup.pLight16 = tables.aLight16.data();
    lookup.base = frame.light.base;
    lookup.fade = frame.light.fade;
    lookup.pMixed = tables.pMixed.get();
    lookup.amount = amount;
    lookup.pOutput = ctx.output.pPixels;
    lookup.keepAlpha = keepAlpha;
    runRowLoop(loop, ctx.input.pPixels, ctx.work.pPixels, width, height, lookup);
}

}  // namespace zor::gradient
