#include "effects/gradient/bump_light.h"

#include "effects/gradient/light_params.h"
#include "effects/gradient/luma_plane.h"
#include "effects/gradient/shade_tables.h"

namespace zor::gradient {

LightFactors bumpLightFactors(std::span<const float> params, uint32_t nOrientation) {
    LightFactors factors;
    factors.fade = paramFactor(params, kBumpBlend, 255.0f);
    factors.nLightX = lightOffset(paramValue(params, kBumpLightX));
    factors.nLightY = lightRowOffset(paramValue(params, kBumpLightY), nOrientation);
    factors.base = paramFactor(params, kBumpBase, 255.0f);
    const int32_t bumpMul = paramFactor(params, kBumpMul, 65536.0f);
    for (int32_t t = 0; t < 256; ++t) factors.aLightByValue[size_t(t)] = ((255 - t) * bumpMul) >> 16;
    return factors;
}

// Every pixel depends only on the plane and its own input bytes, so the plane and the rows are
// filled by parallel loops with the same bytes as a single pass on the calling thread.
bool renderBumpLight(LightingState& state, const FrameContext& ctx) {
    const uint32_t b = ctx.input.nBytesPerPixel;
    if (b != 3 && b != 4) return false;
    fillHalfSumPlane(state.pLumaPlane.get(), ctx.input);
    const LightFactors factors = bumpLightFactors(ctx.params, ctx.format.nOrientation);
    const uint32_t width = ctx.format.nWidth;
    const uint32_t height = ctx.format.nHeight;
    if (width < 1 || height < 1) return true;
    fillShadedTable(state.shadeTables, factors);
    LightLookup lookup;
    lookup.pLumaPlane = state.pLumaPlane.get();
    lookup.pLightTable = state.pLightTable.get();
    lookup.nLightX = factors.nLightX;
    lookup.nLightY = factors.nLightY;
    lookup.pShaded = state.shadeTables.pShaded.get();
    lookup.pLight16 = state.shadeTables.aLight16.data();
    lookup.base = factors.base;
    lookup.fade = factors.fade;
    runRowLoop(b == 4 ? RowLoop::kKeepAlpha : RowLoop::kRgb24, ctx.input.pPixels, ctx.output.pPixels, width, height,
               lookup);
    return true;
}

}  // namespace zor::gradient
