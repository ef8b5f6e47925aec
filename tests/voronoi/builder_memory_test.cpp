// The builder's life: what a walk yields, what it keeps between generates, what reset leaves, and
// how generate ends when memory is short. The ledger heap sees every block the builder takes.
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
    EXPECT_EQ(builder.pEventHeap, nullptr);
    EXPECT_EQ(builder.pEventBuckets, nullptr);
    EXPECT_EQ(builder.pVertexLinks, nullptr);
    EXPECT_EQ(builder.pVertexAddresses, nullptr);
    EXPECT_EQ(builder.pChains, nullptr);
    EXPECT_EQ(builder.pChainEnds, nullptr);
    EXPECT_EQ(builder.pChainJunctions, nullptr);
    EXPECT_EQ(builder.pEndPoints, nullptr);
}

TEST(BuilderMemory, FreshBuilderIsSetUpHoldsNothingAndWalksNoSegment) {
    LedgerScope scope;
    VoronoiBuilder builder(kLedgerHeap);
    EXPECT_TRUE(builder.fVoronoiOutput);
    EXPECT_FALSE(builder.fDelaunayOutput);
    EXPECT_FALSE(builder.fVertexOutput);
    EXPECT_EQ(builder.flMinSiteDistance, 0.0f);
    expectEmpty(builder);
    EXPECT_EQ(gLedger.nTaken, 0);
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
        {"record chunk refused", [&](VoronoiBuilder& b) {
             gLedger.refuse = refuseNth(kRecordChunkBytes, 2);
             generateIn(b, sites, 0, 199, 0, 149);
         }},
        {"every output, then a smaller generate", [&](VoronoiBuilder& b) {
             b.setVertexOutputOn();
             b.setDelaunayOn();
             generateIn(b, sites, 0, 199, 0, 149);
             generateIn(b, randomPixelSites(20, 200, 150, 8), 0, 199, 0, 149);
         }},
        {"vertex tables refused", [&](VoronoiBuilder& b) {
             b.setVertexOutputOn();
             gLedger.refuse = [](size_t bytes) { return bytes >= kVertexTableStep * sizeof(SiteRecord*); };
             generateIn(b, sites, 0, 199, 0, 149);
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

// The working memory stays from one generate to the next: once a builder has seen a diagram of
// some size, generates of that size or smaller take no block (so touch no fresh page), with or
// without the vertex outputs, and what it holds is its few arrays and chunks.
TEST(BuilderMemory, GeneratesAfterTheFirstTakeNoMemory) {
    for (bool everyOutput : {false, true}) {
        SCOPED_TRACE(everyOutput ? "every output" : "segments only");
        LedgerScope scope;
        const Sites big = randomPixelSites(3000, 640, 480, 3);
        const Sites small = randomPixelSites(700, 640, 480, 4);
        VoronoiBuilder builder(kLedgerHeap);
        if (everyOutput) {
            builder.setVertexOutputOn();
            builder.setDelaunayOn();
        }
        generateIn(builder, big, 0, 639, 0, 479);
        const std::vector<Segment> first = walkSegments(builder);
        const long taken = gLedger.nTaken;
        const long held = gLedger.nLive;
        EXPECT_GT(taken, 0);
        for (const Sites* sites : {&small, &big, &small}) generateIn(builder, *sites, 0, 639, 0, 479);
        EXPECT_EQ(gLedger.nTaken, taken);
        EXPECT_EQ(gLedger.nLive, held);
        generateIn(builder, big, 0, 639, 0, 479);
        EXPECT_EQ(walkSegments(builder), first);
        // Chunks of records and segments, and one array each: sites, two for sorting them, hints,
        // the event heap and the event buckets (some of these sites coincide), and with every
        // output the vertex tables, end points, chains and two work lists.
        size_t chunks = 0;
        for (const BlockListNode* node = builder.pBlockHead; node != nullptr; node = node->pNext) ++chunks;
        EXPECT_EQ(gLedger.nLive, long(chunks) + 6 + (everyOutput ? 6 : 0));
        EXPECT_LT(chunks * kRecordChunkBytes, 3000u * 500u);
    }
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

// A site array too small for the new count and no memory to grow it: no sweep, no segments.
TEST(BuilderMemory, SiteArrayRefusedLeavesNoSegments) {
    LedgerScope scope;
    VoronoiBuilder builder(kLedgerHeap);
    builder.setVertexOutputOn();
    generateIn(builder, randomPixelSites(50, 100, 100, 5), 0, 99, 0, 99);
    ASSERT_FALSE(walkSegments(builder).empty());
    ASSERT_GT(builder.nVertexLinkCapacity, 0);
    gLedger.refuse = [](size_t bytes) { return bytes == 100 * sizeof(SiteRecord); };
    generateIn(builder, randomPixelSites(100, 100, 100, 6), 0, 99, 0, 99);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pSites, nullptr);
    EXPECT_EQ(builder.nVertexLinkCapacity, 0);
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

// A chunk of records that cannot be had ends the sweep: the segments emitted until then stay, in
// the order a full sweep emits them, and the builder stays usable.
TEST(BuilderMemory, RecordShortageKeepsTheSegmentsEmittedSoFar) {
    const Sites sites = randomPixelSites(2000, 400, 300, 13);
    VoronoiBuilder full;
    generateIn(full, sites, 0, 399, 0, 299);
    const std::vector<Segment> all = walkSegments(full);

    for (int refused : {2, 4}) {
        SCOPED_TRACE(refused);
        LedgerScope scope;
        VoronoiBuilder builder(kLedgerHeap);
        builder.setVertexOutputOn();
        gLedger.refuse = refuseNth(kRecordChunkBytes, refused);
        generateIn(builder, sites, 0, 399, 0, 299);
        const std::vector<Segment> some = walkSegments(builder);
        ASSERT_LT(some.size(), all.size());
        EXPECT_TRUE(std::equal(some.begin(), some.end(), all.end() - some.size()));
        EXPECT_EQ(builder.nEndPoints, 0);
        EXPECT_EQ(builder.nChains, 0);

        gLedger.refuse = nullptr;
        builder.setVertexOutputOff();
        generateIn(builder, sites, 0, 399, 0, 299);
        EXPECT_EQ(walkSegments(builder), all);
    }
}

TEST(BuilderMemory, EventTableRefusedEndsTheSweepWithNothing) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(300, 200, 150, 21);
    VoronoiBuilder builder(kLedgerHeap);
    gLedger.refuse = refuseNth(4 * 17 * sizeof(EventEntry), 1);
    generateIn(builder, sites, 0, 199, 0, 149);
    EXPECT_TRUE(walkSegments(builder).empty());
    EXPECT_EQ(builder.pEventHeap, nullptr);
}

// Growing the event heap in the middle of a sweep: refused, the sweep ends with what it has; the
// next generate starts from a heap of the first size again and gives every segment.
TEST(BuilderMemory, EventHeapGrowthRefusedEndsTheSweepAndTheBuilderRecovers) {
    LedgerScope scope;
    const Sites sites = randomPixelSites(3000, 300, 200, 17);
    VoronoiBuilder builder(kLedgerHeap);
    gLedger.refuse = [](size_t bytes) { return bytes > 4 * 56 * sizeof(EventEntry) && bytes < kRecordChunkBytes; };
    generateIn(builder, sites, 0, 299, 0, 199);
    const size_t some = walkSegments(builder).size();
    gLedger.refuse = nullptr;
    generateIn(builder, sites, 0, 299, 0, 199);
    VoronoiBuilder reference;
    generateIn(reference, sites, 0, 299, 0, 199);
    EXPECT_LT(some, walkSegments(reference).size());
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
