// clip_line on hand-made edges in the box [0,10] x [0,10]: which segment it emits, which border
// vertices it makes and which link it records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/voronoi/builder_test_support.h"

namespace zor::voronoi::test {
namespace {

struct ClipFixture {
    VoronoiBuilder builder;
    // Two sites for the distance test of clip_line, and Voronoi vertices numbered 7 and 9.
    SiteRecord left{0.0f, 0.0f, -1, 1};
    SiteRecord right{1.0f, 0.0f, -1, 1};

    ClipFixture() {
        builder.setVertexOutputOn();
        builder.nSqrtSites = 4;
        builder.setupFreeList(builder.freeSites, sizeof(SiteRecord));
        builder.flClipXMin = 0.0f;
        builder.flClipXMax = 10.0f;
        builder.flClipYMin = 0.0f;
        builder.flClipYMax = 10.0f;
    }
    EdgeRecord edge(float a, float b, float c, SiteRecord* end0, SiteRecord* end1) {
        return EdgeRecord{a, b, c, {end0, end1}, {&left, &right}};
    }
    std::vector<int> link(int n) const {
        if (builder.pVertexLinks == nullptr || n >= builder.nVertexLinkCapacity) return {};
        const VertexLinkRecord& r = builder.pVertexLinks[n];
        return {int(r.aflLink[0]), int(r.aflLink[1]), int(r.aflLink[2]), r.nLinks};
    }
    Point vertex(int n) const { return Point{builder.pVertexAddresses[n]->flX, builder.pVertexAddresses[n]->flY}; }
};

struct ClipCase {
    const char* name;
    float a, b, c;
    float end0[2], end1[2];  // NaN: no end vertex
    bool emitted;
    Segment segment;
    int32_t newVertices;
};

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

TEST(ClipLine, EdgesAgainstTheBox) {
    const ClipCase cases[] = {
        // y = 5 between two vertices inside: their own numbers, no new vertex.
        {"both ends inside", 0, 1, 5, {3, 5}, {6, 5}, true, {3, 5, 6, 5}, 0},
        // An unfinished bisector crossing the box: two border vertices.
        {"no end vertex", 0, 1, 5, {kNone, kNone}, {kNone, kNone}, true, {0, 5, 10, 5}, 2},
        {"vertical, no end vertex", 1, 0, 4, {kNone, kNone}, {kNone, kNone}, true, {4, 0, 4, 10}, 2},
        // An end exactly on the side tested is replaced by a border vertex at the same place.
        {"end on the left side", 0, 1, 5, {0, 5}, {6, 5}, true, {0, 5, 6, 5}, 1},
        {"end on the bottom side", 1, 0, 4, {4, 8}, {4, 0}, true, {4, 0, 4, 8}, 1},
        // a = 1 with b >= 0 takes its ends the other way round: the segment runs from end 1.
        {"ends swapped for b >= 0", 1, 0, 4, {4, 8}, {4, 2}, true, {4, 2, 4, 8}, 0},
        {"ends kept for b < 0", 1, -0.5f, 2, {4, 4}, {3, 2}, true, {4, 4, 3, 2}, 0},
        // x = 12 - 0.5 y enters through the right side at y = 4.
        {"crossing the right side", 1, 0.5f, 12, {kNone, kNone}, {kNone, kNone}, true, {10, 4, 7, 10}, 2},
        // y = 12 - 0.5 x enters through the top side (y = 10) at x = 4.
        {"crossing the far side", 0.5f, 1, 12, {kNone, kNone}, {kNone, kNone}, true, {4, 10, 10, 7}, 2},
        // Lying along a side of the box: dropped.
        {"along the bottom side", 0, 1, 0, {kNone, kNone}, {kNone, kNone}, false, {}, 0},
        {"along the right side", 1, 0, 10, {kNone, kNone}, {kNone, kNone}, false, {}, 0},
        // Wholly beyond one side: dropped.
        {"beyond the right side", 1, 0.1f, 12, {kNone, kNone}, {kNone, kNone}, false, {}, 0},
        {"beyond the bottom side", 0.2f, 1, -3, {kNone, kNone}, {kNone, kNone}, false, {}, 0},
        // The bisector of two sites at one point has no coordinates: dropped.
        {"no coordinates", kNone, 1, kNone, {kNone, kNone}, {kNone, kNone}, false, {}, 0},
    };
    for (const ClipCase& k : cases) {
        SCOPED_TRACE(k.name);
        ClipFixture f;
        SiteRecord v7{k.end0[0], k.end0[1], 7, 3};
        SiteRecord v9{k.end1[0], k.end1[1], 9, 3};
        EdgeRecord e = f.edge(k.a, k.b, k.c, std::isnan(k.end0[0]) ? nullptr : &v7,
                              std::isnan(k.end1[0]) ? nullptr : &v9);
        f.builder.clip_line(&e);
        const std::vector<Segment> segments = walkSegments(f.builder);
        EXPECT_EQ(f.builder.nVertices, k.newVertices);
        if (!k.emitted) {
            EXPECT_TRUE(segments.empty());
            EXPECT_EQ(f.builder.pVertexLinks, nullptr);
            continue;
        }
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0], k.segment);
        // The new border vertices sit at the segment's ends, in start-then-end order.
        for (int n = 0; n < k.newVertices; ++n) {
            const Point p = f.vertex(n);
            const bool atStart = p.flX == k.segment[0] && p.flY == k.segment[1];
            const bool atEnd = p.flX == k.segment[2] && p.flY == k.segment[3];
            EXPECT_TRUE(n == 0 && k.newVertices == 2 ? atStart : (atStart || atEnd));
        }
    }
}

TEST(ClipLine, LinksJoinTheNumbersOfBothEnds) {
    {
        SCOPED_TRACE("two Voronoi vertices keep their numbers");
        ClipFixture f;
        SiteRecord v7{3, 5, 7, 3}, v9{6, 5, 9, 3};
        EdgeRecord e = f.edge(0, 1, 5, &v7, &v9);
        f.builder.clip_line(&e);
        EXPECT_EQ(f.link(7), (std::vector<int>{9, -1, -1, 1}));
        EXPECT_EQ(f.link(9), (std::vector<int>{7, -1, -1, 1}));
        EXPECT_EQ(f.link(0), (std::vector<int>{-1, -1, -1, 0}));
    }
    {
        SCOPED_TRACE("a border vertex and a Voronoi vertex");
        ClipFixture f;
        SiteRecord v9{6, 5, 9, 3};
        EdgeRecord e = f.edge(0, 1, 5, nullptr, &v9);
        f.builder.clip_line(&e);
        EXPECT_EQ(f.link(0), (std::vector<int>{9, -1, -1, 1}));
        EXPECT_EQ(f.link(9), (std::vector<int>{0, -1, -1, 1}));
    }
    {
        SCOPED_TRACE("two border vertices");
        ClipFixture f;
        EdgeRecord e = f.edge(1, 0.5f, 12, nullptr, nullptr);
        f.builder.clip_line(&e);
        EXPECT_EQ(f.link(0), (std::vector<int>{1, -1, -1, 1}));
        EXPECT_EQ(f.link(1), (std::vector<int>{0, -1, -1, 1}));
        EXPECT_EQ(f.vertex(0).flX, 10.0f);
        EXPECT_EQ(f.vertex(0).flY, 4.0f);
    }
}

TEST(ClipLine, WithTheVoronoiOutputOffOnlyTheSegmentIsMissing) {
    ClipFixture f;
    f.builder.setVoronoiOff();
    EdgeRecord e = f.edge(0, 1, 5, nullptr, nullptr);
    f.builder.clip_line(&e);
    EXPECT_EQ(f.builder.pSegments, nullptr);
    EXPECT_EQ(f.builder.nVertices, 2);
    EXPECT_EQ(f.link(0), (std::vector<int>{1, -1, -1, 1}));
    EXPECT_EQ(f.link(1), (std::vector<int>{0, -1, -1, 1}));
}

TEST(ClipLine, WithTheVoronoiOutputOffAGenerateNumbersAndLinksTheSame) {
    Sites sites;
    sites.add(2, 2);
    sites.add(8, 2);
    sites.add(6, 8);
    VoronoiBuilder on, off;
    on.setVertexOutputOn();
    off.setVertexOutputOn();
    off.setVoronoiOff();
    generateIn(on, sites, 0, 10, 0, 10);
    generateIn(off, sites, 0, 10, 0, 10);
    EXPECT_EQ(off.pSegments, nullptr);
    EXPECT_EQ(walkSegments(on).size(), 3u);
    EXPECT_EQ(on.nVertices, off.nVertices);
    ASSERT_EQ(on.nVertexLinkCapacity, off.nVertexLinkCapacity);
    EXPECT_EQ(0, std::memcmp(on.pVertexLinks, off.pVertexLinks,
                             size_t(on.nVertexLinkCapacity) * sizeof(VertexLinkRecord)));
    ASSERT_EQ(on.nEndPoints, off.nEndPoints);
    EXPECT_EQ(0, std::memcmp(on.pEndPoints, off.pEndPoints, size_t(on.nEndPoints) * sizeof(Point)));
}

// The effects never ask for the vertex outputs: then none is built, and the segments are the same
// to the bit as with every output on.
TEST(ClipLine, VertexOutputsOnlyWhenAskedFor) {
    Sites sites;
    for (int i = 0; i < 40; ++i) sites.add(float((i * 37) % 97), float((i * 53) % 89));
    VoronoiBuilder plain, full;
    full.setVertexOutputOn();
    full.setDelaunayOn();
    generateIn(plain, sites, 0, 96, 0, 88);
    generateIn(full, sites, 0, 96, 0, 88);
    const std::vector<Segment> segments = walkSegments(plain);
    ASSERT_FALSE(segments.empty());
    ASSERT_EQ(segments.size(), walkSegments(full).size());
    EXPECT_EQ(0, std::memcmp(segments.data(), walkSegments(full).data(), segments.size() * sizeof(Segment)));
    EXPECT_GT(full.nVertices, 0);
    EXPECT_GT(full.nEndPoints, 0);
    EXPECT_GT(full.nChains, 0);
    EXPECT_EQ(plain.nVertices, 0);
    EXPECT_EQ(plain.nVertexLinkCapacity, 0);
    EXPECT_EQ(plain.nVertexAddressCapacity, 0);
    EXPECT_EQ(plain.pVertexLinks, nullptr);
    EXPECT_EQ(plain.pVertexAddresses, nullptr);
    EXPECT_EQ(plain.nEndPoints, 0);
    EXPECT_EQ(plain.nChains, 0);
    EXPECT_EQ(plain.pDelaunaySegments, nullptr);

    // Switched off again, a builder that built them drops them with the next generate.
    full.setVertexOutputOff();
    generateIn(full, sites, 0, 96, 0, 88);
    EXPECT_EQ(full.nVertices, 0);
    EXPECT_EQ(full.nVertexLinkCapacity, 0);
    EXPECT_EQ(full.nEndPoints, 0);
    EXPECT_EQ(full.nChains, 0);
}

}  // namespace
}  // namespace zor::voronoi::test
