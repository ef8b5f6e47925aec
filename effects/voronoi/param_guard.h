// Parameter values reach the effects clamped to 0..1, but a NaN passes the clamp. The Voronoi
// effects read every such value as 0, so that no NaN reaches a count, an index, an accumulator that
// persists across frames, or a particle position.
#pragma once

#include <cstddef>
#include <span>

#include "effects/frame.h"

namespace zor::voronoi {

// Copies the frame's parameters with every NaN replaced by 0.
template <size_t N>
void readParams(std::span<const float> params, float (&out)[N]) {
    for (size_t i = 0; i < N; ++i) out[i] = i < params.size() ? nanAsZero(params[i]) : 0.0f;
}

}  // namespace zor::voronoi
