// The builder's life: what a walk yields, what reset leaves, and how generate ends when memory is
// short. The ledger heap sees every block the builder takes.
#include <gtest/gtest.h>

#include <new>
#include <random>

#include "tests/voronoi/builder_test_support.h"

namespace zor::voronoi::test {
namespace {

Sites randomPixelSites(int count, int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    Sites sites;
    for (int i = 0; i < count; ++i) sites.add(float(rng() % width), float(rng() % height));
    return sites;
}

void expectEmpty(const VoronoiBuilder& builder) {
    EXPECT_EQ(builder.pBlockHead, nullptr);
    EXPECT_EQ(builder.pBlockTail, nullptr);
    EXPECT_EQ(builder.pSegments, nullptr);
    EXPECT_EQ(builder.pDelaunaySegments, nullptr);
    EXPECT_EQ(builder.pSites, nullptr);
    EXPECT_EQ(builder.pBeachBuckets, nullptr);
    EXPECT_EQ(builder.pEventBuckets, nullptr);
    EXPECT_EQ(builder.pVertexLinks, nullptr);
    EXPECT_EQ(builder.pVertexAddresses, nullptr);
    EXPECT_EQ(builder.pChains, nullptr);
    EXPECT_EQ(builder.pEndPoints, nullptr);
}

TEST(BuilderMemory, FreshBuilderIsSetUpAndWalksNoSegment) {
    VoronoiBuilder builder;
    EXPECT_TRUE(builder.fVoronoiOutput);
    EXPECT_FALSE(builder.fDelaunayOutput);
    EXPECT_EQ(builder.flMinSiteDistance, 0.0f);
    ASSERT_NE(builder.pBlockHead, nullptr);
    EXPECT_EQ(builder.pBlockHead, builder.pBlockTail);
    EXPECT_EQ(builder.pBlockHead->pBlock, nullptr);
    EXPECT_EQ(builder.pBlockHead->pNext, nullptr);
    EXPECT_TRUE(walkSegments(builder).empty());
}

// Whatever came before, reset gives back every block, node and table taken since construction.
TEST(BuilderMemory, ResetLeavesNoMemoryAfterAnySequence) {
    const Sites sites = randomPixelSites(300, 200, 150, 7);
    struct Case {
        const char* name;
        std::function<void(VoronoiBuilder&)> before;
    };
    const Case cases[] = {
        {"fresh", [](VoronoiBuilder&) {}},
        {"reset twice", [](VoronoiBuilder& b) { b.reset(); }},
        {"one generate", [&](VoronoiBuilder& b) { generateIn(b, sites, 0, 199, 0, 149); }},
        {"generate, reset, generate",
         [&](VoronoiBuilder& b) {
             generateIn(b, sites, 0, 199, 0, 149);
             b.reset();
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"two generates", [&](VoronoiBuilder& b) {
             generateIn(b, sites, 0, 199, 0, 149);
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"site array refused", [&](VoronoiBuilder& b) {
             generateIn(b, sites, 0, 199, 0, 149);
             gLedger.refuse = [](size_t bytes) { return bytes == 300 * sizeof(SiteRecord); };
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"beach-line table refused", [&](VoronoiBuilder& b) {
             gLedger.refuse = refuseNth(2 * 17 * sizeof(HalfEdgeRecord*), 1);
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"record block refused", [&](VoronoiBuilder& b) {
             gLedger.refuse = refuseNth(17 * sizeof(EdgeRecord), 3);
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"segment node refused", [&](VoronoiBuilder& b) {
             gLedger.refuse = refuseNth(sizeof(SegmentNode), 20);
             EXPECT_THROW(generateIn(b, sites, 0, 199, 0, 149), std::bad_alloc);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerScope scope;
        {
            VoronoiBuilder builder(kLedgerHeap);
            c.before(builder);
            gLedger.refuse = nullptr;
            builder.reset();
            expectEmpty(builder);
            EXPECT_EQ(gLedger.nLive, 0);
            builder.reset();
            expectEmpty(builder);
        }
        EXPECT_EQ(gLedger.nLive, 0);
    }
}

TEST(BuilderMemory, BetweenFramesOnlyTheOutputsAreHeld) {
    LedgerScope scope;
    VoronoiBuilder builder(kLedgerHeap);
    generateIn(builder, randomPixelSites(300, 200, 150, 3), 0, 199, 0, 149);
    EXPECT_EQ(builder.pSites, nullptr);
    EXPECT_EQ(builder.pBeachBuckets, nullptr);
    EXPECT_EQ(builder.pEventBuckets, nullptr);
    ASSERT_NE(builder.pBlockHead, nullptr);
    EXPECT_EQ(builder.pBlockHead, builder.pBlockTail);
    EXPECT_EQ(builder.pBlockHead->pBlock, nullptr);
    // One empty block-list node, the four output tables and one node per segment.
    const long segments = long(walkSegments(builder).size());
    EXPECT_EQ(gLedger.nLive, 1 + 4 + segments);
}

TEST(BuilderMemory, EachGenerateReplacesTheSegmentsAndResetClearsThem) {
    VoronoiBuilder builder;
    Sites two;
    two.add(2, 5);
    two.add(8, 5);
    generateIn(builder, two, 0, 10, 0, 10);
    EXPECT_EQ(walkSegments(builder).size(), 2u);

    Sites three;
    three.add(5, 1);
    three.add(5, 4);
    three.add(5, 9);
    generateIn(builder, three, 0, 10, 0, 10);
    const std::vector<Segment> expected = {
        {0, 2.5f, 10, 2.5f}, {0, 6.5f, 10, 6.5f}, {0, 6.5f, 10, 6.5f}, {0, 2.5f, 10, 2.5f}};
    EXPECT_EQ(walkSegments(builder), expected);

    builder.reset();
    EXPECT_TRUE(walkSegments(builder).empty());
}

TEST(BuilderMemory, AWalkIsStartedAnewAfterGenerate) {
    VoronoiBuilder builder;
    Sites two;
    two.add(2, 5);
    two.add(8, 5);
    generateIn(builder, two, 0, 10, 0, 10);
    float x1, y1, x2, y2;
    builder.startSegmentWalk();
    ASSERT_TRUE(builder.nextSegment(x1, y1, x2, y2));
    ASSERT_TRUE(builder.nextSegment(x1, y1, x2, y2));
    EXPECT_FALSE(builder.nextSegment(x1, y1, x2, y2));
    EXPECT_FALSE(builder.nextSegment(x1, y1, x2, y2));
    builder.startSegmentWalk();
    EXPECT_TRUE(builder.nextSegment(x1, y1, x2, y2));
}

TEST(BuilderMemory, DelaunaySegmentsOnlyWhenSwitchedOn) {
    const Sites sites = randomPixelSites(200, 100, 100, 11);
    VoronoiBuilder builder;
    generateIn(builder, sites, 0, 99, 0, 99);
    EXPECT_EQ(builder.pDelaunaySegments, nullptr);

    // Each bisector the sweep makes adds the segment between its two sites.
    builder.setDelaunayOn();
    generateIn(builder, sites, 0, 99, 0, 99);
    int count = 0;
    for (const SegmentNode* node = builder.pDelaunaySegments; node != nullptr; node = node->pNext) {
        ++count;
        bool endsAreSites = false;
        for (int i = 0; i < sites.count(); ++i) {
            endsAreSites |= sites.x[i] == node->flX1 && sites.y[i] == node->flY1;
        }
        EXPECT_TRUE(endsAreSites);
    }
    EXPECT_GT(count, 200);
    builder.reset();
    EXPECT_EQ(builder.pDelaunaySegments, nullptr);
}

TEST(BuilderMemory, SiteArrayRefusedLeavesNoSegments) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(50, 100, 100, 5);
    VoronoiBuilder builder(kLedgerHeap);
    generateIn(builder, sites, 0, 99, 0, 99);
    ASSERT_FALSE(walkSegments(builder).empty());
    gLedger.refuse = [](size_t bytes) { return bytes == 50 * sizeof(SiteRecord); };
    generateIn(builder, sites, 0, 99, 0, 99);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pVertexLinks, nullptr);
    EXPECT_EQ(builder.pEndPoints, nullptr);
    EXPECT_EQ(builder.nEndPoints, 0);
    EXPECT_EQ(builder.nChains, 0);
}

TEST(BuilderMemory, BeachLineTableRefusedEndsTheSweepWithNothing) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(300, 200, 150, 9);
    VoronoiBuilder builder(kLedgerHeap);
    gLedger.refuse = refuseNth(2 * 17 * sizeof(HalfEdgeRecord*), 1);
    generateIn(builder, sites, 0, 199, 0, 149);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pVertexLinks, nullptr);
    EXPECT_EQ(builder.pEndPoints, nullptr);
    EXPECT_EQ(builder.pChains, nullptr);
}

// A record block that cannot be had ends the sweep: the segments emitted until then stay, in the
// order a full sweep emits them, and the builder stays usable.
TEST(BuilderMemory, RecordShortageKeepsTheSegmentsEmittedSoFar) {
    const Sites sites = randomPixelSites(300, 200, 150, 13);
    VoronoiBuilder full;
    generateIn(full, sites, 0, 199, 0, 149);
    const std::vector<Segment> all = walkSegments(full);

    for (size_t blockSize : {17 * sizeof(EdgeRecord), 17 * sizeof(HalfEdgeRecord)}) {
        SCOPED_TRACE(blockSize);
        LedgerScope scope;
        VoronoiBuilder builder(kLedgerHeap);
        gLedger.refuse = refuseNth(blockSize, 4);
        generateIn(builder, sites, 0, 199, 0, 149);
        const std::vector<Segment> some = walkSegments(builder);
        ASSERT_LT(some.size(), all.size());
        EXPECT_TRUE(std::equal(some.begin(), some.end(), all.end() - some.size()));
        EXPECT_EQ(builder.pEndPoints, nullptr);
        EXPECT_EQ(builder.pChains, nullptr);
        EXPECT_EQ(builder.pSites, nullptr);

        gLedger.refuse = nullptr;
        generateIn(builder, sites, 0, 199, 0, 149);
        EXPECT_EQ(walkSegments(builder), all);
    }
}

TEST(BuilderMemory, EventTableRefusedEndsTheSweepWithNothing) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(300, 200, 150, 21);
    VoronoiBuilder builder(kLedgerHeap);
    gLedger.refuse = refuseNth(4 * 17 * sizeof(HalfEdgeRecord), 1);
    generateIn(builder, sites, 0, 199, 0, 149);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pEventBuckets, nullptr);
}

TEST(BuilderMemory, SegmentNodeRefusedEndsTheCallAndTheBuilderRecovers) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(300, 200, 150, 17);
    VoronoiBuilder builder(kLedgerHeap);
    gLedger.refuse = refuseNth(sizeof(SegmentNode), 5);
    EXPECT_THROW(generateIn(builder, sites, 0, 199, 0, 149), std::bad_alloc);
    gLedger.refuse = nullptr;
    generateIn(builder, sites, 0, 199, 0, 149);
    VoronoiBuilder reference;
    generateIn(reference, sites, 0, 199, 0, 149);
    EXPECT_EQ(walkSegments(builder), walkSegments(reference));
}

TEST(BuilderMemory, NegativeCountIsNoSites) {
    VoronoiBuilder builder;
    float x = 1, y = 1;
    builder.generate(&x, &y, -3, 0, 10, 0, 10, 0, 1);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pSites, nullptr);
}

}  // namespace
}  // namespace zor::voronoi::test
