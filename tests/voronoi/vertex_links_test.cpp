// Vertex numbering, the vertex-link table, and the end points and chains derived from the links.
#include <gtest/gtest.h>

#include <vector>

#include "tests/voronoi/builder_test_support.h"
#include "tests/support/thread_limit.h"

namespace zor::voronoi::test {
namespace {

// A builder with vertices numbered 0 .. count - 1, vertex n at (n, 10 n).
struct LinkFixture {
    VoronoiBuilder builder;
    std::vector<SiteRecord> vertices;
    explicit LinkFixture(int count, const BuilderHeap& heap = kSystemHeap) : builder(heap), vertices(size_t(count)) {
        for (int n = 0; n < count; ++n) {
            vertices[size_t(n)] = SiteRecord{float(n), 10.0f * n, -1, 0};
            builder.numberVertex(&vertices[size_t(n)]);
        }
    }
    std::vector<int> link(int n) const {
        const VertexLinkRecord& r = builder.pVertexLinks[n];
        return {int(r.aflLink[0]), int(r.aflLink[1]), int(r.aflLink[2]), r.nLinks};
    }
    // The far ends recorded at vertex n, as vertex numbers (x of vertex n is n).
    std::vector<int> chainEnds(int n) const {
        std::vector<int> ends;
        const ChainRecord& r = builder.pChains[n];
        for (int i = 0; i < r.nEnds; ++i) {
            EXPECT_EQ(r.aflEnds[i][1], 10.0f * r.aflEnds[i][0]);
            ends.push_back(int(r.aflEnds[i][0]));
        }
        return ends;
    }
};

bool isEmptyLink(const VertexLinkRecord& r) {
    return r.aflLink[0] == -1.0f && r.aflLink[1] == -1.0f && r.aflLink[2] == -1.0f && r.nLinks == 0;
}

TEST(VertexLinks, NumbersAreHandedOutInOrderAndTheAddressArrayGrowsAt4000) {
    LinkFixture f(kVertexTableStep);
    EXPECT_EQ(f.builder.nVertexAddressCapacity, kVertexTableStep);
    EXPECT_EQ(f.vertices[3999].nNumber, 3999);
    SiteRecord extra{1, 2, -1, 0};
    f.builder.numberVertex(&extra);
    EXPECT_EQ(extra.nNumber, 4000);
    EXPECT_EQ(f.builder.nVertices, 4001);
    ASSERT_EQ(f.builder.nVertexAddressCapacity, 2 * kVertexTableStep);
    EXPECT_EQ(f.builder.pVertexAddresses[3999], &f.vertices[3999]);
    EXPECT_EQ(f.builder.pVertexAddresses[4000], &extra);
    for (int n = 4001; n < 8000; ++n) ASSERT_EQ(f.builder.pVertexAddresses[n], nullptr) << n;
}

// The new records are filled by a parallel loop; the table reads the same for any thread count.
TEST(VertexLinks, LinkTableGrowsOneStepForNumber4000WithEmptyRecords) {
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        LinkFixture f(0);
        {
            zor::test::ThreadLimit limit{size_t(threads)};
            f.builder.insertVertexLink(0, 1);
            EXPECT_EQ(f.builder.nVertexLinkCapacity, kVertexTableStep);
            f.builder.insertVertexLink(2, 4000);
        }
        ASSERT_EQ(f.builder.nVertexLinkCapacity, 2 * kVertexTableStep);
        EXPECT_EQ(f.link(0), (std::vector<int>{1, -1, -1, 1}));
        EXPECT_EQ(f.link(2), (std::vector<int>{4000, -1, -1, 1}));
        EXPECT_EQ(f.link(4000), (std::vector<int>{2, -1, -1, 1}));
        int empty = 0;
        for (int n = 0; n < 2 * kVertexTableStep; ++n) empty += isEmptyLink(f.builder.pVertexLinks[n]);
        EXPECT_EQ(empty, 2 * kVertexTableStep - 4);
    }
}

TEST(VertexLinks, AFourthLinkIsKeptOnlyByTheOtherVertex) {
    LinkFixture f(0);
    for (int other : {1, 2, 3, 4}) f.builder.insertVertexLink(0, other);
    EXPECT_EQ(f.link(0), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(f.link(4), (std::vector<int>{0, -1, -1, 1}));
    // No check for a link to itself or one already there.
    f.builder.insertVertexLink(5, 5);
    EXPECT_EQ(f.link(5), (std::vector<int>{5, 5, -1, 2}));
    f.builder.insertVertexLink(6, 7);
    f.builder.insertVertexLink(7, 6);
    EXPECT_EQ(f.link(6), (std::vector<int>{7, 7, -1, 2}));
}

// The graph: the polyline 0-1-2; junction 3 with branches to the end 4, through 5 to the end 6,
// and through 7 to junction 8; junction 8 with the ends 9 and 10.
//   ends pass:      0 records 2 (the end with the lower number); 4 and 6 record 3; 9, 10 record 8
//   junctions pass: 3 records 8 through 7; 8 finds every slot already cleared
TEST(VertexLinks, EndPointsAndChainsOfAGraph) {
    LinkFixture f(11);
    const int links[][2] = {{0, 1}, {1, 2}, {3, 4}, {3, 5}, {5, 6}, {3, 7}, {7, 8}, {8, 9}, {8, 10}};
    for (const auto& l : links) f.builder.insertVertexLink(l[0], l[1]);

    f.builder.collectEndPoints();
    const std::vector<int> endVertices = {0, 2, 3, 4, 6, 8, 9, 10};
    ASSERT_EQ(f.builder.nEndPoints, int(endVertices.size()));
    for (size_t i = 0; i < endVertices.size(); ++i) {
        EXPECT_EQ(f.builder.pEndPoints[i].flX, float(endVertices[i]));
        EXPECT_EQ(f.builder.pEndPoints[i].flY, 10.0f * endVertices[i]);
    }

    f.builder.buildChains();
    ASSERT_EQ(f.builder.nChains, kVertexTableStep);
    const std::vector<std::vector<int>> expected = {{2}, {}, {}, {8}, {3}, {}, {3}, {}, {}, {8}, {8}};
    for (int n = 0; n < 11; ++n) EXPECT_EQ(f.chainEnds(n), expected[size_t(n)]) << "vertex " << n;
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(f.builder.pChains[n].flX, float(n));
        EXPECT_EQ(f.builder.pChains[n].flY, 10.0f * n);
    }
    // What the walks left of the links.
    EXPECT_EQ(f.link(0), (std::vector<int>{1, -1, -1, 0}));
    EXPECT_EQ(f.link(1), (std::vector<int>{2, -1, -1, 1}));
    EXPECT_EQ(f.link(2), (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(f.link(3), (std::vector<int>{-1, -1, 7, 3}));  // a junction's own walk leaves its slot
    EXPECT_EQ(f.link(5), (std::vector<int>{3, -1, -1, 1}));
    EXPECT_EQ(f.link(7), (std::vector<int>{-1, 8, -1, 2}));
    EXPECT_EQ(f.link(8), (std::vector<int>{-1, -1, -1, 3}));
}

// A polyline between two junctions is recorded once, at the lower junction; a loop from a
// junction back to itself is recorded at that junction.
TEST(VertexLinks, ChainsBetweenJunctions) {
    LinkFixture f(9);
    // Junction 0: ends 1 and 2, and through 3, 4 to junction 5. Junction 5: the end 6 and a loop
    // through 7 and 8 back to 5 (its fourth link, 8-5, is kept by 8 alone).
    const int links[][2] = {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {5, 7}, {7, 8}, {8, 5}};
    for (const auto& l : links) f.builder.insertVertexLink(l[0], l[1]);
    f.builder.buildChains();
    EXPECT_EQ(f.chainEnds(0), (std::vector<int>{5}));
    EXPECT_EQ(f.chainEnds(1), (std::vector<int>{0}));
    EXPECT_EQ(f.chainEnds(2), (std::vector<int>{0}));
    EXPECT_EQ(f.chainEnds(5), (std::vector<int>{5}));
    EXPECT_EQ(f.chainEnds(6), (std::vector<int>{5}));
    for (int n : {3, 4, 7, 8}) EXPECT_TRUE(f.chainEnds(n).empty()) << n;
}

TEST(VertexLinks, NoNumbersMeansNoChains) {
    VoronoiBuilder builder;
    builder.buildChains();
    EXPECT_EQ(builder.pChains, nullptr);
    EXPECT_EQ(builder.nChains, 0);
}

struct RefusalCase {
    const char* name;
    size_t refusedBytes;
    int refusedNth;
};

TEST(VertexLinks, TablesThatCannotBeHad) {
    LedgerScope scope;
    {
        SCOPED_TRACE("first address array");
        gLedger.refuse = refuseNth(kVertexTableStep * sizeof(SiteRecord*), 1);
        SiteRecord v{1, 2, -1, 0};
        VoronoiBuilder builder(kLedgerHeap);
        builder.numberVertex(&v);
        EXPECT_EQ(v.nNumber, 0);
        EXPECT_EQ(builder.nVertices, 1);
        EXPECT_EQ(builder.pVertexAddresses, nullptr);
        // The link is still recorded; without addresses there are no chains and no end points.
        gLedger.refuse = nullptr;
        builder.insertVertexLink(0, 1);
        builder.collectEndPoints();
        EXPECT_EQ(builder.nEndPoints, 0);
        builder.buildChains();
        EXPECT_EQ(builder.nChains, 0);
    }
    {
        SCOPED_TRACE("address array growth");
        gLedger.refuse = refuseNth(2 * kVertexTableStep * sizeof(SiteRecord*), 1);
        LinkFixture f(kVertexTableStep + 1, kLedgerHeap);
        EXPECT_EQ(f.builder.nVertexAddressCapacity, kVertexTableStep);
        EXPECT_EQ(f.builder.nVertices, kVertexTableStep + 1);
    }
    {
        SCOPED_TRACE("first link table");
        gLedger.refuse = refuseNth(kVertexTableStep * sizeof(VertexLinkRecord), 1);
        LinkFixture f(2, kLedgerHeap);
        f.builder.insertVertexLink(0, 1);
        EXPECT_EQ(f.builder.pVertexLinks, nullptr);
        EXPECT_EQ(f.builder.nVertexLinkCapacity, 0);
        f.builder.insertVertexLink(0, 1);  // the next link takes the table
        EXPECT_EQ(f.link(0), (std::vector<int>{1, -1, -1, 1}));
    }
    {
        SCOPED_TRACE("link table growth");
        gLedger.refuse = refuseNth(2 * kVertexTableStep * sizeof(VertexLinkRecord), 1);
        LinkFixture f(0, kLedgerHeap);
        f.builder.insertVertexLink(0, 1);
        f.builder.insertVertexLink(1, 4000);
        EXPECT_EQ(f.builder.nVertexLinkCapacity, kVertexTableStep);
        EXPECT_EQ(f.link(1), (std::vector<int>{0, -1, -1, 1}));
    }
    {
        SCOPED_TRACE("end-point list");
        LinkFixture f(3, kLedgerHeap);
        f.builder.insertVertexLink(0, 1);
        gLedger.refuse = refuseNth(2 * sizeof(Point), 1);
        f.builder.collectEndPoints();
        EXPECT_EQ(f.builder.pEndPoints, nullptr);
        EXPECT_EQ(f.builder.nEndPoints, 0);
    }
    {
        SCOPED_TRACE("chain records");
        LinkFixture f(3, kLedgerHeap);
        f.builder.insertVertexLink(0, 1);
        gLedger.refuse = refuseNth(kVertexTableStep * sizeof(ChainRecord), 1);
        f.builder.buildChains();
        EXPECT_EQ(f.builder.pChains, nullptr);
        EXPECT_EQ(f.builder.nChains, 0);
    }
    {
        SCOPED_TRACE("a work list");
        LinkFixture f(3, kLedgerHeap);
        f.builder.insertVertexLink(0, 1);
        gLedger.refuse = refuseNth(kVertexTableStep * sizeof(int32_t), 2);
        f.builder.buildChains();
        ASSERT_EQ(f.builder.nChains, kVertexTableStep);
        EXPECT_EQ(f.builder.pChains[0].nEnds, 0);
        EXPECT_EQ(f.builder.pChains[1].flX, 0.0f);
        EXPECT_EQ(f.builder.pChains[1].flY, 0.0f);
    }
    gLedger.refuse = nullptr;
    EXPECT_EQ(gLedger.nLive, 0);
}

}  // namespace
}  // namespace zor::voronoi::test
