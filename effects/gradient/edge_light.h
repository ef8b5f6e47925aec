// The frame of the three edge-light effects: the luminance plane, one row loop chosen by the pixel
// size, Alpha Mode and Delay Switch, then the FX Amount mix of the work image over the input.
#pragma once

#include <cstdint>

#include "effects/frame.h"
#include "effects/gradient/light_rows.h"
#include "effects/gradient/lighting_state.h"

namespace zor::gradient {

// One frame's settings, worked out from the parameters before any pixel is touched.
struct EdgeLightFrame {
    LightFactors light;
    int32_t amount = 0;      // FX Amount, 0..255
    int32_t alphaIndex = 0;  // trunc(Alpha Mode x 2): 0 keep alpha, 1 shade it, 2 opaque
    bool delaySwitch = false;
};

// 4-byte pixels: loop by alpha index, none while Alpha Mode 1.0 is frozen by the Delay Switch;
// 3-byte pixels: the 24-bit loop whatever the rest; any other size: none.
RowLoop chooseRowLoop(uint32_t bytesPerPixel, int32_t alphaIndex, bool delaySwitch);

// Rewrites the work image (unless no loop runs) and mixes it into the output.
void renderEdgeLight(LightingState& state, const FrameContext& ctx, const EdgeLightFrame& frame);

}  // namespace zor::gradient
