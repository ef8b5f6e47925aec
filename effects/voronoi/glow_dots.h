// ZorTessela1's drawing: glowing dots stamped at even steps along one Voronoi segment. A dot adds
// the glow sprite, scaled by its weight, to byte 0 of the pixels it covers (saturating at 255),
// sets bytes 1 and 2 to three quarters of byte 0 and, on 4-byte pixels, alpha to 255.
#pragma once

#include <cstdint>

#include "effects/frame.h"

namespace zor::voronoi {

struct GlowDotSettings {
    float flSpacing = 0.0f;     // max(0.2, (1 - Density) * 20): distance between dots
    float flDotScale = 0.0f;    // "Dot Scale": a dot of weight 1 is trunc(32 * Dot Scale) pixels
    float flTweenScale = 0.0f;  // "Tween Scale": how fast the weight falls off along a segment
};

GlowDotSettings glowDotSettings(float density, float dotScale, float tweenScale);

// One segment from (x1, y1) to (x2, y2) in particle space (origin at the frame centre) into `out`
// (3- or 4-byte pixels). The ends must be finite. Dots lie at the start and then every step, never
// at the far end; a dot whose centre pixel is on the outermost row or column, or outside the
// frame, is skipped whole, and a dot near the border is cut at the border.
void stampGlowDots(const ImageView& out, float x1, float y1, float x2, float y2, const GlowDotSettings& settings);

}  // namespace zor::voronoi
