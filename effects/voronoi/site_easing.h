// The gliding of ZorTessela3's shown sites toward their targets.
#pragma once

#include <cstddef>

namespace zor::voronoi {

// For each i < count, in floats: a shown site less than one pixel from its target on either axis,
// or any site when g > 0.999999, takes the target at once; otherwise it moves the fraction g of the
// way on both axes.
void easeShownSites(float* shownX, float* shownY, const float* targetX, const float* targetY, size_t count,
                    float g);

// The easing factor from Anim Fade: g = fade * 0.997 + 0.003, scaled by 0.2 when 0.06 < g < 1.
float easingFactor(float animFade);

}  // namespace zor::voronoi
