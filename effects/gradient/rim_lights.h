// The three edge-light effects. Each maps its own parameters to one frame's settings and runs the
// shared edge-light frame:
//   plain edges:    light = the table value itself, no base term;
//   thicker edges:  light = (sine ring of the table value x BumpMul) >> 16, plus a Base term;
//   thickest edges: a linear ramp table, light = (table value x BumpMul) >> 16, signed Plus Minus base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/frame.h"
#include "effects/gradient/edge_light.h"
#include "effects/gradient/lighting_state.h"

namespace zor::gradient {

// Parameter order of each plug-in's table.
enum RimLights1Param : size_t {
    kRim1BumpFade, kRim1LightX, kRim1LightY, kRim1AlphaMode, kRim1DelaySwitch, kRim1FxAmount, kRim1ParamCount
};
enum RimLights2Param : size_t {
    kRim2BumpFade, kRim2LightX, kRim2LightY, kRim2Base, kRim2BumpMul, kRim2AlphaMode, kRim2DelaySwitch,
    kRim2FxAmount, kRim2ParamCount
};
enum RimLights3Param : size_t {
    kRim3BumpFade, kRim3OffsetX, kRim3OffsetY, kRim3PlusMinus, kRim3BumpMul, kRim3AlphaMode, kRim3DelaySwitch,
    kRim3FxAmount, kRim3ParamCount
};

EdgeLightFrame rimLights1Frame(std::span<const float> params, uint32_t nOrientation);
EdgeLightFrame rimLights2Frame(std::span<const float> params, uint32_t nOrientation);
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
