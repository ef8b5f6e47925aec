// The three edge-light effects. Each maps its own parameters to one frame's settings and runs the
// shared edge-light frame:
//   plain edges:    light = the table value itself, no base term;
//   thicker edges:  light = (sine ring of the table value x BumpMul) >> 16, plus a Base term;
//   thickest edges: a linear ramp table, light = (table value x BumpMul) >> 16, signed Plus Minus base.
#pragma once

#include <cstdint>
#include <span>

#include "effects/frame.h"
#include "effects/gradient/edge_light.h"
#include "effects/gradient/lighting_state.h"

namespace zor::gradient {

// Parameters: Bump Fade, Light X, Light Y, Alpha Mode, Delay Switch, FX Amount.
EdgeLightFrame rimLights1Frame(std::span<const float> params, uint32_t nOrientation);
// Parameters: Bump Fade, Light X, Light Y, Base, BumpMul, Alpha Mode, Delay Switch, FX Amount.
EdgeLightFrame rimLights2Frame(std::span<const float> params, uint32_t nOrientation);
// Parameters: Bump Fade, OffsetX, OffsetY, Plus Minus, BumpMul, Alpha Mode, Delay Switch, FX Amount.
EdgeLightFrame rimLights3Frame(std::span<const float> params, uint32_t nOrientation);

inline bool renderRimLights1(LightingState& state, const FrameContext& ctx) {
    renderEdgeLight(state, ctx, rimLights1Frame(ctx.params, ctx.format.nOrientation));
    return true;
}
inline bool renderRimLights2(LightingState& state, const FrameContext& ctx) {
    renderEdgeLight(state, ctx, rimLights2Frame(ctx.params, ctx.format.nOrientation));
    return true;
}
inline bool renderRimLights3(LightingState& state, const FrameContext& ctx) {
    renderEdgeLight(state, ctx, rimLights3Frame(ctx.params, ctx.format.nOrientation));
    return true;
}

}  // namespace zor::gradient
