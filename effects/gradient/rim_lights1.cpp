#include "effects/gradient/light_params.h"
#include "effects/gradient/rim_lights.h"

namespace zor::gradient {

// The plain edge light only darkens: lit = (t c) >> 8 stays below c, so flat areas (t = 0) go
// black and the pixels at luminance steps keep more of their colour the stronger the step.
EdgeLightFrame rimLights1Frame(std::span<const float> params, uint32_t nOrientation) {
    EdgeLightFrame frame;
    frame.light.fade = paramFactor(params, 0, 255.0f);
    frame.light.nLightX = lightOffset(paramValue(params, 1));
    frame.light.nLightY = lightRowOffset(paramValue(params, 2), nOrientation);
    frame.light.base = 0;
    for (size_t t = 0; t < 256; ++t) frame.light.aLightByValue[t] = int32_t(t);
    frame.alphaIndex = paramFactor(params, 3, 2.0f);
    frame.delaySwitch = delaySwitchOn(params, 4);
    frame.amount = paramFactor(params, 5, 255.0f);
    return frame;
}

}  // namespace zor::gradient
