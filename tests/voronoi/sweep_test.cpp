// The sweep on small site sets worked through by hand: which segments it emits in which order,
// the vertex numbers and links it leaves, and its ordering and bucket rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/voronoi/builder_test_support.h"

namespace zor::voronoi::test {
namespace {

constexpr float kNear = 1e-4f;

void expectSegment(const Segment& actual, const Segment& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], kNear) << "coordinate " << i;
}

// The links of vertex n as integers, in slot order, and its count.
std::vector<int> linksOf(const VoronoiBuilder& builder, int n) {
    std::vector<int> links;
    for (float slot : builder.pVertexLinks[n].aflLink) links.push_back(int(slot));
    links.push_back(builder.pVertexLinks[n].nLinks);
    return links;
}

TEST(Sweep, NoSegmentFromNoneOrOneSite) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        VoronoiBuilder builder;
        float x = 3, y = 4;
        builder.generate(&x, &y, count, 0, 10, 0, 10, 0, 1);
        EXPECT_TRUE(walkSegments(builder).empty());
        EXPECT_EQ(builder.nVertices, 0);
        EXPECT_EQ(builder.pVertexLinks, nullptr);
    }
}

// Both half-edges of the one bisector stay on the beach line, so it is clipped twice, each time
// with two new border vertices.
TEST(Sweep, TwoSitesEmitTheirBisectorTwice) {
    VoronoiBuilder builder;
    builder.setVertexOutputOn();
    Sites sites;
    sites.add(8, 5);
    sites.add(2, 5);
    generateIn(builder, sites, 0, 10, 10, 0);
    const std::vector<Segment> expected = {{5, 0, 5, 10}, {5, 0, 5, 10}};
    EXPECT_EQ(walkSegments(builder), expected);
    EXPECT_EQ(builder.nVertices, 4);
    // The chain walk from each lower end took both ends' counts and cleared the far end's slot.
    EXPECT_EQ(linksOf(builder, 0), (std::vector<int>{1, -1, -1, 0}));
    EXPECT_EQ(linksOf(builder, 1), (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(linksOf(builder, 2), (std::vector<int>{3, -1, -1, 0}));
    EXPECT_EQ(linksOf(builder, 3), (std::vector<int>{-1, -1, -1, 0}));
    ASSERT_EQ(builder.nEndPoints, 4);
    const float endPoints[4][2] = {{5, 0}, {5, 10}, {5, 0}, {5, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(builder.pEndPoints[i].flX, endPoints[i][0]);
        EXPECT_EQ(builder.pEndPoints[i].flY, endPoints[i][1]);
    }
    ASSERT_EQ(builder.nChains, kVertexTableStep);
    for (int n : {0, 2}) {
        EXPECT_EQ(builder.pChains[n].nEnds, 1);
        EXPECT_EQ(builder.pChains[n].aflEnds[0][0], 5.0f);
        EXPECT_EQ(builder.pChains[n].aflEnds[0][1], 10.0f);
    }
    EXPECT_EQ(builder.pChains[1].nEnds, 0);
    EXPECT_EQ(builder.pChains[3].nEnds, 0);
}

// Parallel bisectors never cross, so no circle event happens and every bisector is emitted twice,
// in beach-line order: first bisector, second, second, first; the walk gives them newest first.
TEST(Sweep, CollinearSitesGiveParallelBisectorsEmittedTwice) {
    struct Case {
        const char* name;
        float x[3], y[3];
        Segment first, second;
    };
    const Case cases[] = {
        {"one row (no y extent)", {9, 1, 4}, {5, 5, 5}, {2.5f, 0, 2.5f, 10}, {6.5f, 0, 6.5f, 10}},
        {"one column (no x extent)", {5, 5, 5}, {9, 1, 4}, {0, 2.5f, 10, 2.5f}, {0, 6.5f, 10, 6.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoronoiBuilder builder;
        builder.setVertexOutputOn();
        builder.generate(c.x, c.y, 3, 0, 10, 0, 10, 0, 1);
        const std::vector<Segment> expected = {c.first, c.second, c.second, c.first};
        EXPECT_EQ(walkSegments(builder), expected);
        EXPECT_EQ(builder.nVertices, 8);
        for (int n = 0; n < 8; n += 2) EXPECT_EQ(linksOf(builder, n)[0], n + 1);
        EXPECT_EQ(builder.nEndPoints, 8);
    }
}

// Sites A(2,2), B(8,2), C(6,8) in the box [0,10]^2. Their circumcentre V = (5, 13/3) is the one
// circle event and takes number 0; the three edges left on the beach line are then clipped in
// beach-line order (A|C, B|C, A|B), each making one border vertex (numbers 1, 2, 3).
TEST(Sweep, ThreeSitesWorkedThrough) {
    VoronoiBuilder builder;
    builder.setVertexOutputOn();
    Sites sites;
    sites.add(6, 8);
    sites.add(2, 2);
    sites.add(8, 2);
    generateIn(builder, sites, 0, 10, 0, 10);
    const float vy = 13.0f / 3.0f;
    const std::vector<Segment> segments = walkSegments(builder);
    ASSERT_EQ(segments.size(), 3u);
    expectSegment(segments[0], {5, 0, 5, vy});         // A|B, down to the bottom border
    expectSegment(segments[1], {5, vy, 10, 6});        // B|C, out to the right border
    expectSegment(segments[2], {0, 23.0f / 3, 5, vy});  // A|C, out to the left border

    EXPECT_EQ(builder.nVertices, 4);
    // Before the chain walk vertex 0 held links to 1, 2 and 3; each end's walk cleared its slot.
    EXPECT_EQ(linksOf(builder, 0), (std::vector<int>{-1, -1, -1, 3}));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(linksOf(builder, n), (std::vector<int>{0, -1, -1, 0}));

    ASSERT_EQ(builder.nEndPoints, 4);
    const float endPoints[4][2] = {{5, vy}, {0, 23.0f / 3}, {10, 6}, {5, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(builder.pEndPoints[i].flX, endPoints[i][0], kNear);
        EXPECT_NEAR(builder.pEndPoints[i].flY, endPoints[i][1], kNear);
    }
    EXPECT_EQ(builder.pChains[0].nEnds, 0);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(builder.pChains[n].nEnds, 1);
        EXPECT_NEAR(builder.pChains[n].aflEnds[0][0], 5, kNear);
        EXPECT_NEAR(builder.pChains[n].aflEnds[0][1], vy, kNear);
    }
}

// Four sites on one circle: two circle steps meet at the centre and the edge between their two
// vertices is a zero-length segment, emitted like any other.
TEST(Sweep, CocircularSitesGiveZeroLengthSegments) {
    struct Case {
        const char* name;
        int side;  // sites on a side x side grid of spacing 10, from (5, 5)
    };
    for (const Case& c : {Case{"square", 2}, Case{"4 x 4 grid", 4}}) {
        SCOPED_TRACE(c.name);
        Sites sites;
        for (int j = 0; j < c.side; ++j)
            for (int i = 0; i < c.side; ++i) sites.add(5.0f + 10.0f * i, 5.0f + 10.0f * j);
        const float size = 10.0f * c.side;
        VoronoiBuilder builder;
        generateIn(builder, sites, 0, size, 0, size);
        std::vector<Segment> zeroLength;
        for (const Segment& s : walkSegments(builder)) {
            if (s[0] == s[2] && s[1] == s[3]) zeroLength.push_back(s);
        }
        ASSERT_EQ(int(zeroLength.size()), (c.side - 1) * (c.side - 1));
        for (const Segment& s : zeroLength) {
            EXPECT_EQ(std::fmod(s[0], 10.0f), 0.0f);
            EXPECT_EQ(std::fmod(s[1], 10.0f), 0.0f);
        }
        // Every square centre appears once.
        for (int j = 1; j < c.side; ++j)
            for (int i = 1; i < c.side; ++i) {
                const Segment centre{10.0f * i, 10.0f * j, 10.0f * i, 10.0f * j};
                EXPECT_EQ(std::count(zeroLength.begin(), zeroLength.end(), centre), 1);
            }
    }
}

TEST(Sweep, SquareCornersWorkedThrough) {
    Sites sites;
    sites.add(2, 2);
    sites.add(8, 2);
    sites.add(2, 8);
    sites.add(8, 8);
    VoronoiBuilder builder;
    builder.setVertexOutputOn();
    generateIn(builder, sites, 0, 10, 0, 10);
    std::vector<Segment> segments = walkSegments(builder);
    std::sort(segments.begin(), segments.end());
    const std::vector<Segment> expected = {
        {0, 5, 5, 5}, {5, 0, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 10}, {5, 5, 10, 5}};
    EXPECT_EQ(segments, expected);
    // Two vertices at the centre, joined to each other and each to two border vertices.
    EXPECT_EQ(builder.nVertices, 6);
}

TEST(Sweep, BucketIndexTruncatesAndClamps) {
    struct Case {
        float quotient;
        int32_t expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0},   {0.99f, 0},  {1.0f, 1},   {7.9f, 7},   {-0.5f, 0}, {-3e9f, 0},
        {8.0f, 7},   {1e9f, 7},   {3e9f, 7},   {inf, 7},    {-inf, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(bucketIndex(c.quotient, 8), c.expected) << c.quotient;
}

TEST(Sweep, SiteAndEventAtTheSameHeight) {
    struct Case {
        float siteX, siteY;
        bool siteFirst;
    };
    const Point event{5.0f, 7.0f};
    const Case cases[] = {
        {9.0f, 6.0f, true}, {4.0f, 7.0f, true}, {5.0f, 7.0f, false}, {6.0f, 7.0f, false}, {0.0f, 8.0f, false},
    };
    for (const Case& c : cases) {
        const SiteRecord site{c.siteX, c.siteY, 0, 0};
        EXPECT_EQ(siteBeforeEvent(site, event), c.siteFirst) << c.siteX << "," << c.siteY;
    }
}

// A builder whose event queue is set up for sites spanning y 0..100 in 16 buckets.
struct QueueFixture {
    VoronoiBuilder builder;
    HalfEdgeRecord halfEdges[6]{};
    SiteRecord vertices[6]{};
    QueueFixture() {
        builder.nSqrtSites = 4;
        builder.flSiteYMin = 0.0f;
        builder.flDeltaY = 100.0f;
        builder.setupEventQueue();
    }
    void insert(int i, float x, float y, float offset) {
        vertices[i] = SiteRecord{x, y, 0, 0};
        builder.insertEvent(&halfEdges[i], &vertices[i], offset);
    }
    int pop() {
        const Point p = builder.nextEventPoint();
        HalfEdgeRecord* he = builder.popEvent();
        EXPECT_EQ(p.flX, he->pVertex->flX);
        EXPECT_EQ(p.flY, he->flEventY);
        return int(he - halfEdges);
    }
};

TEST(Sweep, EventsComeOutByHeightThenXAndLaterTiesFirst) {
    QueueFixture q;
    q.insert(0, 10, 50, 10);   // event (10, 60)
    q.insert(1, 10, 55, 5);    // event (10, 60), inserted later: taken first
    q.insert(2, 3, 40, 20);    // event (3, 60): smaller x
    q.insert(3, 50, 5, 2);     // event (50, 7): lowest
    q.insert(4, 0, 90, 30);    // event (0, 120): beyond the sites, last bucket
    EXPECT_EQ(q.builder.nEvents, 5);
    EXPECT_EQ(q.pop(), 3);
    EXPECT_EQ(q.pop(), 2);
    EXPECT_EQ(q.pop(), 1);
    EXPECT_EQ(q.pop(), 0);
    EXPECT_EQ(q.pop(), 4);
    EXPECT_TRUE(q.builder.eventQueueEmpty());
}

TEST(Sweep, RemovedEventsLeaveTheQueueAndReleaseTheirVertex) {
    QueueFixture q;
    q.insert(0, 10, 20, 0);
    q.insert(1, 10, 30, 0);
    q.insert(2, 10, 40, 0);
    q.vertices[1].nRefCount = 2;  // also an edge end
    q.builder.removeEvent(&q.halfEdges[1]);
    q.builder.removeEvent(&q.halfEdges[1]);  // no longer queued: nothing
    EXPECT_EQ(q.halfEdges[1].pVertex, nullptr);
    EXPECT_EQ(q.vertices[1].nRefCount, 1);
    EXPECT_EQ(q.builder.nEvents, 2);
    EXPECT_EQ(q.pop(), 0);
    EXPECT_EQ(q.pop(), 2);
}

}  // namespace
}  // namespace zor::voronoi::test
