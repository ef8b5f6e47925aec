#include "effects/gradient/light_params.h"
#include "effects/gradient/rim_lights.h"

namespace zor::gradient {

// The light grows with the edge strength all the way to the table corners; the signed base pulls
// every byte down (below 0.5) or lifts it (above 0.5) before the light is added. OffsetX is stored
// and reported but moves nothing: the column offset is the table's centre column.
EdgeLightFrame rimLights3Frame(std::span<const float> params, uint32_t nOrientation) {
    EdgeLightFrame frame;
    frame.light.fade = paramFactor(params, kRim3BumpFade, 255.0f);
    frame.light.nLightX = 128;
    frame.light.nLightY =
        nOrientation == kOrientationMirrored ? mirroredLightOffset(paramValue(params, kRim3OffsetY)) : 128;
    frame.light.base = int32_t((paramValue(params, kRim3PlusMinus) - 0.5f) * 512.0f);
    const int32_t bumpMul = paramFactor(params, kRim3BumpMul, 131072.0f);
    for (size_t t = 0; t < kLightValueCount; ++t) frame.light.aLightByValue[t] = (int32_t(t) * bumpMul) >> 16;
    frame.alphaIndex = paramFactor(params, kRim3AlphaMode, 2.0f);
    frame.delaySwitch = delaySwitchOn(params, kRim3DelaySwitch);
    frame.amount = paramFactor(params, kRim3FxAmount, 255.0f);
    return frame;
}

}  // namespace zor::gradient
