#include "effects/gradient/light_params.h"
#include "effects/gradient/rim_lights.h"

namespace zor::gradient {

// The plain edge light only darkens: lit = (t c) >> 8 stays below c, so flat areas (t = 0) go
// black and the pixels at luminance steps keep more of their colour the stronger the step.
EdgeLightFrame rimLights1Frame(std::span<const float> params, uint32_t nOrientation) {
    EdgeLightFrame frame;
    frame.light.fade = paramFactor(params, kRim1BumpFade, 255.0f);
    frame.light.nLightX = lightOffset(paramValue(params, kRim1LightX));
    frame.light.nLightY = lightRowOffset(paramValue(params, kRim1LightY), nOrientation);
    frame.light.base = 0;
    for (size_t t = 0; t < 256; ++t) frame.light.aLightByValue[t] = int32_t(t);
    frame.alphaIndex = paramFactor(params, kRim1AlphaMode, 2.0f);
    frame.delaySwitch = delaySwitchOn(params, kRim1DelaySwitch);
    frame.amount = paramFactor(params, kRim1FxAmount, 255.0f);
    return frame;
}

}  // namespace zor::gradient
