#include "effects/gradient/light_params.h"
#include "effects/gradient/rim_lights.h"
#include "effects/gradient/sine_ring.h"

namespace zor::gradient {

// The sine ring peaks at t = 128, so edges of middling strength get the most light and both flat
// areas and the strongest steps fall back to the Base share.
EdgeLightFrame rimLights2Frame(std::span<const float> params, uint32_t nOrientation) {
    EdgeLightFrame frame;
    frame.light.fade = paramFactor(params, 0, 255.0f);
    frame.light.nLightX = lightOffset(paramValue(params, 1));
    frame.light.nLightY = lightRowOffset(paramValue(params, 2), nOrientation);
    frame.light.base = paramFactor(params, 3, 255.0f);
    const int32_t bumpMul = paramFactor(params, 4, 65536.0f);
    const auto& ring = sineRing();
    for (size_t t = 0; t < ring.size(); ++t) frame.light.aLightByValue[t] = (ring[t] * bumpMul) >> 16;
    frame.alphaIndex = paramFactor(params, 5, 2.0f);
    frame.delaySwitch = delaySwitchOn(params, 6);
    frame.amount = paramFactor(params, 7, 255.0f);
    return frame;
}

}  // namespace zor::gradient
