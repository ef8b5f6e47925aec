// The builder against the geometry it stands for: every segment separates two nearest sites,
// every boundary between two cells is found, and every end lies in the box. Also the same output
// whatever the thread count, and sound output from sites that coincide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "tests/voronoi/builder_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::voronoi::test {
namespace {

struct Nearest {
    int first = -1, second = -1;
    double d1 = 1e300, d2 = 1e300, d3 = 1e300;
};

Nearest nearestSites(const Sites& sites, double px, double py) {
    Nearest n;
    for (int i = 0; i < sites.count(); ++i) {
        const double dx = px - sites.x[i], dy = py - sites.y[i];
        const double d = dx * dx + dy * dy;
        if (d < n.d1) {
            n.d3 = n.d2;
            n.d2 = n.d1;
            n.second = n.first;
            n.d1 = d;
            n.first = i;
        } else if (d < n.d2) {
            n.d3 = n.d2;
            n.d2 = d;
            n.second = i;
        } else if (d < n.d3) {
            n.d3 = d;
        }
    }
    n.d1 = std::sqrt(n.d1);
    n.d2 = std::sqrt(n.d2);
    n.d3 = std::sqrt(n.d3);
    return n;
}

using SitePair = std::pair<int, int>;
SitePair orderedPair(int a, int b) { return a < b ? SitePair{a, b} : SitePair{b, a}; }

struct Box {
    float x0, x1, y0, y1;
};

// Checks each segment against the sites and returns the pairs of sites that the segments separate.
std::set<SitePair> checkSegments(const Sites& sites, const std::vector<Segment>& segments, Box box) {
    std::set<SitePair> pairs;
    for (const Segment& s : segments) {
        EXPECT_TRUE(s[0] >= box.x0 && s[0] <= box.x1 && s[2] >= box.x0 && s[2] <= box.x1)
            << s[0] << " " << s[2];
        EXPECT_TRUE(s[1] >= box.y0 && s[1] <= box.y1 && s[3] >= box.y0 && s[3] <= box.y1)
            << s[1] << " " << s[3];
        if (std::hypot(s[2] - s[0], s[3] - s[1]) < 1e-3) continue;
        for (double t : {0.25, 0.5, 0.75}) {
            const double px = s[0] + t * (s[2] - s[0]);
            const double py = s[1] + t * (s[3] - s[1]);
            const Nearest n = nearestSites(sites, px, py);
            const double tolerance = 1e-3 * (1.0 + n.d2);
            EXPECT_LT(n.d2 - n.d1, tolerance) << "segment point not equidistant from its two nearest sites";
            if (t == 0.5) pairs.insert(orderedPair(n.first, n.second));
        }
    }
    return pairs;
}

// Every pair of cells whose boundary passes near a grid point, away from any third site and from
// the box border, must be separated by some segment.
void checkBoundariesFound(const Sites& sites, const std::set<SitePair>& found, Box box, double spacing) {
    const double near = spacing * 1.5;
    int checked = 0;
    for (double py = box.y0 + near; py <= box.y1 - near; py += spacing) {
        for (double px = box.x0 + near; px <= box.x1 - near; px += spacing) {
            const Nearest n = nearestSites(sites, px, py);
            if (n.d2 - n.d1 >= near || n.d3 - n.d2 <= 2 * near) continue;
            ++checked;
            EXPECT_TRUE(found.count(orderedPair(n.first, n.second)))
                << "no segment between sites " << n.first << " and " << n.second << " near " << px << "," << py;
        }
    }
    EXPECT_GT(checked, 100);
}

struct GeometryCase {
    const char* name;
    int count;
    Box box;
    bool wholePixels;  // sites on pixel positions, as the input-driven effects pick them
    float spread;      // sites spread over this multiple of the box
    double spacing;    // of the grid that looks for cell boundaries
};

TEST(BuilderGeometry, SegmentsAreTheClippedVoronoiDiagram) {
    const GeometryCase cases[] = {
        {"pixel sites in a frame box", 60, {0, 159, 0, 119}, true, 1.0f, 0.5},
        {"many pixel sites", 400, {0, 319, 0, 239}, true, 1.0f, 1.0},
        {"float sites in a box centred on 0", 80, {-80, 80, -60, 60}, false, 1.0f, 0.5},
        {"float sites reaching past the box", 120, {-80, 80, -60, 60}, false, 1.6f, 0.5},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(1234);
        const float cx = 0.5f * (c.box.x0 + c.box.x1), cy = 0.5f * (c.box.y0 + c.box.y1);
        const float hx = 0.5f * (c.box.x1 - c.box.x0) * c.spread, hy = 0.5f * (c.box.y1 - c.box.y0) * c.spread;
        std::uniform_real_distribution<float> ux(cx - hx, cx + hx), uy(cy - hy, cy + hy);
        Sites sites;
        std::set<std::pair<float, float>> taken;
        while (sites.count() < c.count) {
            float x = ux(rng), y = uy(rng);
            if (c.wholePixels) {
                x = std::floor(x);
                y = std::floor(y);
            }
            if (taken.insert({x, y}).second) sites.add(x, y);
        }
        VoronoiBuilder builder;
        generateIn(builder, sites, c.box.x0, c.box.x1, c.box.y0, c.box.y1);
        const std::vector<Segment> segments = walkSegments(builder);
        const std::set<SitePair> pairs = checkSegments(sites, segments, c.box);
        checkBoundariesFound(sites, pairs, c.box, c.spacing);
    }
}

// Tessela1's box runs from -w/2 to w/2: segments of sites left of and above the centre are clipped
// against the negative corners, not against 0.
TEST(BuilderGeometry, NegativeCornersAreHonoured) {
    Sites sites;
    sites.add(-30, -20);
    sites.add(-10, -25);
    sites.add(-20, 10);
    VoronoiBuilder builder;
    generateIn(builder, sites, 64 * 0.5f, 64 * -0.5f, 48 * -0.5f, 48 * 0.5f);
    const std::vector<Segment> segments = walkSegments(builder);
    ASSERT_EQ(segments.size(), 3u);
    float minX = 0, minY = 0;
    for (const Segment& s : segments) {
        minX = std::min({minX, s[0], s[2]});
        minY = std::min({minY, s[1], s[3]});
    }
    EXPECT_EQ(minX, -32.0f);  // the A|C edge leaves through the left side
    EXPECT_EQ(minY, -24.0f);  // the A|B edge leaves through the top
    checkSegments(sites, segments, Box{-32, 32, -24, 24});
}

TEST(BuilderGeometry, OneSiteAfterManyLeavesNoSegment) {
    Sites many;
    for (int i = 0; i < 10; ++i) many.add(float(i * 7 % 10), float(i * 3 % 10));
    VoronoiBuilder builder;
    generateIn(builder, many, -5, 5, -5, 5);
    ASSERT_FALSE(walkSegments(builder).empty());
    Sites one;
    one.add(1, 1);
    generateIn(builder, one, -5, 5, -5, 5);
    EXPECT_TRUE(walkSegments(builder).empty());
}

// Coincident sites have a bisector without coordinates; the edges it would give are dropped, so
// every emitted end is a number inside the box.
TEST(BuilderGeometry, CoincidentSitesGiveOnlyFiniteEndsInTheBox) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 40; ++trial) {
        Sites sites;
        for (int i = 0; i < 60; ++i) sites.add(float(rng() % 12), float(rng() % 9));
        VoronoiBuilder builder;
        generateIn(builder, sites, 0, 11, 0, 8);
        for (const Segment& s : walkSegments(builder)) {
            for (int k = 0; k < 4; k += 2) {
                EXPECT_TRUE(s[k] >= 0 && s[k] <= 11) << s[k];
                EXPECT_TRUE(s[k + 1] >= 0 && s[k + 1] <= 8) << s[k + 1];
            }
        }
    }
}

struct Snapshot {
    std::vector<Segment> segments;
    int32_t nVertices;
    std::vector<VertexLinkRecord> links;
    std::vector<Point> endPoints;
    std::vector<ChainRecord> chains;
};

Snapshot generateWithThreads(const Sites& sites, int threads) {
    zor::test::ThreadLimit limit{size_t(threads)};
    VoronoiBuilder builder;
    builder.setVertexOutputOn();
    generateIn(builder, sites, 0, 639, 0, 479);
    Snapshot s;
    s.segments = walkSegments(builder);
    s.nVertices = builder.nVertices;
    s.links.assign(builder.pVertexLinks, builder.pVertexLinks + builder.nVertexLinkCapacity);
    s.endPoints.assign(builder.pEndPoints, builder.pEndPoints + builder.nEndPoints);
    s.chains.assign(builder.pChains, builder.pChains + builder.nChains);
    return s;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Enough sites for the vertex tables to grow twice, so the parallel fills run at creation and growth.
TEST(BuilderGeometry, SameOutputWithOneThreadAndMany) {
    std::mt19937 rng(2024);
    Sites sites;
    for (int i = 0; i < 5000; ++i) sites.add(float(rng() % 640), float(rng() % 480));
    const Snapshot one = generateWithThreads(sites, 1);
    const Snapshot many = generateWithThreads(sites, 8);
    ASSERT_GT(one.nVertices, 2 * kVertexTableStep);
    EXPECT_EQ(one.nVertices, many.nVertices);
    EXPECT_TRUE(sameBytes(one.segments, many.segments));
    EXPECT_TRUE(sameBytes(one.links, many.links));
    EXPECT_TRUE(sameBytes(one.endPoints, many.endPoints));
    EXPECT_TRUE(sameBytes(one.chains, many.chains));
}

}  // namespace
}  // namespace zor::voronoi::test
