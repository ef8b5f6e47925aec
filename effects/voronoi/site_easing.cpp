/*
 * Moves ZorTessela3's shown sites part of the way toward their targets each frame; easingFactor
 * turns Anim Fade into the fraction that easeShownSites applies.
 */
#include "effects/voronoi/site_easing.h"

#include <cmath>

namespace zor::voronoi {

void easeShownSites(float* shownX, float* shownY, const float* targetX, const float* targetY, size_t count,
                    float g) {
    const bool snapAll = g > 0.999999f;
    for (size_t i = 0; i < count; ++i) {
        const float dx = targetX[i] - shownX[i];
        const float dy = targetY[i] - shownY[i];
        if (snapAll || std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) {
            shownX[i] = targetX[i];
            shownY[i] = targetY[i];
        } else {
            shownX[i] = shownX[i] + dx * g;
            shownY[i] = shownY[i] + dy * g;
        }
    }
}

float easingFactor(float animFade) {
    float g = animFade * 0.997f + 0.003f;
    // Fade 0.5 gives g = 0.5015, which is scaled to 0.1003; fade 0 gives 0.003, which lies below
    // 0.06 and is kept.
    if (0.06f < g && g < 1.0f) g = g * 0.2f;
    return g;
}

}  // namespace zor::voronoi
