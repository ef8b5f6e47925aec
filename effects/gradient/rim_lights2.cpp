#include "effects/gradient/light_params.h"
#include "effects/gradient/rim_lights.h"
#include "effects/gradient/sine_ring.h"

namespace zor::gradient {

// The sine ring peaks at t = 128, so edges of middling strength get the most light and both flat
// areas and the strongest steps fall back to the Base share.
EdgeLightFrame rimLights2Frame(std::span<const float> params, uint32_t nOrientation) {
    EdgeLightFrame frame;
    frame.light.fade = paramFactor(params, kRim2BumpFade, 255.0f);
    frame.light.nLightX = lightOffset(paramValue(params, kRim2LightX));
    frame.light.nLightY = lightRowOffset(paramValue(params, kRim2LightY), nOrientation);
    frame.light.base = paramFactor(params, kRim2Base, 255.0f);
    const int32_t bumpMul = paramFactor(params, kRim2BumpMul, 65536.0f);
    const auto& ring = sineRing();
    for (size_t t = 0; t < ring.size(); ++t) frame.light.aLightByValue[t] = (ring[t] * bumpMul) >> 16;
    frame.alphaIndex = paramFactor(params, kRim2AlphaMode, 2.0f);
    frame.delaySwitch = delaySwitchOn(params, kRim2DelaySwitch);
    frame.amount = paramFactor(params, kRim2FxAmount, 255.0f);
    return frame;
}

}  // namespace zor::gradient
