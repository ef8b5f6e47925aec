// The gliding of shown sites toward their targets and the easing factor.
#include <gtest/gtest.h>

#include "effects/voronoi/site_easing.h"

namespace zor::voronoi {
namespace {

TEST(SiteEasing, FactorFollowsAnimFade) {
    struct Case {
        float fade, expected;
    } cases[] = {
        {0.0f, 0.003f},
        {1.0f, 1.0f},
        {0.05f, 0.05f * 0.997f + 0.003f},            // at most 0.06: not scaled
        {0.5f, (0.5f * 0.997f + 0.003f) * 0.2f},      // scaled by 0.2
        {0.999f, (0.999f * 0.997f + 0.003f) * 0.2f},  // just under 1: scaled
    };
    for (const Case& c : cases) EXPECT_EQ(easingFactor(c.fade), c.expected) << c.fade;
}

TEST(SiteEasing, SitesGlideOnlyWhileAtLeastOnePixelAwayOnBothAxes) {
    struct Case {
        float sx, sy, tx, ty, g;
        float ex, ey;
    } cases[] = {
        {0, 0, 100, 100, 0.003f, 0.3f, 0.3f},        // 100 pixels away: 0.3 in the first frame
        {10, 10, 20, 30, 0.5f, 15, 20},
        {10, 10, 30, 10, 0.5f, 30, 10},              // along a row alone: takes the target
        {10, 10, 10, 30, 0.5f, 10, 30},              // along a column alone
        {10, 10, 30, 10.5f, 0.5f, 30, 10.5f},        // within a pixel on one axis
        {10, 10, 30, 11, 0.5f, 20, 10.5f},           // exactly one pixel: still glides
        {10, 10, 300, 200, 1.0f, 300, 200},          // g = 1 jumps
        {30, 20, 10, 10, 0.25f, 25, 17.5f},          // from the other side
    };
    for (const Case& c : cases) {
        float sx = c.sx, sy = c.sy;
        easeShownSites(&sx, &sy, &c.tx, &c.ty, 1, c.g);
        EXPECT_EQ(sx, c.ex) << c.sx << "," << c.sy << " -> " << c.tx << "," << c.ty;
        EXPECT_EQ(sy, c.ey) << c.sx << "," << c.sy << " -> " << c.tx << "," << c.ty;
    }
}

TEST(SiteEasing, OnlyTheFirstCountSitesMove) {
    float sx[3] = {0, 0, 0}, sy[3] = {0, 0, 0};
    const float tx[3] = {5, 5, 5}, ty[3] = {5, 5, 5};
    easeShownSites(sx, sy, tx, ty, 2, 1.0f);
    EXPECT_EQ(sx[1], 5.0f);
    EXPECT_EQ(sx[2], 0.0f);
    EXPECT_EQ(sy[2], 0.0f);
}

}  // namespace
}  // namespace zor::voronoi
