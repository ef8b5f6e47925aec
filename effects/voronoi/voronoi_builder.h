// The Voronoi generator that the three Voronoi effects share: Fortune's sweep over a set of sites,
// every edge clipped to a box and kept as a segment, plus the vertex numbering, vertex links, end
// points and chains derived from the clipped edges.
//
// An effect calls reset and generate, then walks the segments newest first with startSegmentWalk
// and nextSegment; nothing else of the builder is meant for an effect. The other members are public
// so that tests can drive and inspect the sweep's parts.
//
// Working memory (sites, record blocks, bucket tables) lives only inside generate. The outputs (the
// segment list, the vertex tables, end points and chains) live until the next reset or generate.
#pragma once

#include <cstdint>

#include "effects/voronoi/builder_heap.h"
#include "effects/voronoi/voronoi_records.h"

namespace zor::voronoi {

// Bucket of a quotient that should lie in 0 .. buckets (trunc, then clamped to 0 .. buckets - 1).
// Not a number gives bucket 0. A quotient past the integer range goes to the last bucket like any
// other large one, so that a far circle event stays behind the nearer ones.
inline int32_t bucketIndex(float quotient, int32_t buckets) {
    if (quotient >= float(buckets)) return buckets - 1;
    if (!(quotient >= 1.0f)) return 0;
    return static_cast<int32_t>(quotient);
}

// The sweep order of sites: by y, then by x.
int compareSites(const SiteRecord& a, const SiteRecord& b);

// A site at the same point as an event waits for it; at the same y it goes first only when left of it.
inline bool siteBeforeEvent(const SiteRecord& site, Point event) {
    return site.flY < event.flY || (site.flY == event.flY && site.flX < event.flX);
}

// Thrown inside the sweep when a record block or the event table cannot be had: the sweep ends
// with the segments it has emitted so far. It never leaves generate.
struct SweepShortage {};

struct VoronoiBuilder {
    explicit VoronoiBuilder(const BuilderHeap& heap = kSystemHeap);
    ~VoronoiBuilder();
    VoronoiBuilder(const VoronoiBuilder&) = delete;
    VoronoiBuilder& operator=(const VoronoiBuilder&) = delete;

    // ---- What the effects use.

    // The diagram of the count sites (siteX[i], siteY[i]) clipped to the box spanned by the two
    // corners. minDistance and flag have no effect. Frees the previous outputs first. A segment
    // node that cannot be had ends the call with std::bad_alloc; the builder stays usable.
    void generate(const float* siteX, const float* siteY, int32_t count, float x0, float x1,
                  float y0, float y1, float minDistance, int32_t flag);
    // Frees every output and all working memory: the builder then holds no memory of its own.
    void reset();
    void startSegmentWalk();
    bool nextSegment(float& x1, float& y1, float& x2, float& y2);

    void setVoronoiOn() { fVoronoiOutput = true; }
    void setVoronoiOff() { fVoronoiOutput = false; }
    void setDelaunayOn() { fDelaunayOutput = true; }
    void setDelaunayOff() { fDelaunayOutput = false; }

    // ---- Memory (voronoi_builder.cpp).
    void* allocateTracked(size_t bytes);
    void setupFreeList(FreeList& list, size_t recordSize);
    void* takeRecord(FreeList& list);
    void returnRecord(FreeList& list, void* record);
    void freeWorkMemory();
    void freeSegmentLists();
    void releaseBlockList();
    void startBlockList();
    void freeOutputTables();
    void releaseWorkMemory();
    // takeRecord for a record the sweep cannot go on without (SweepShortage when none is left).
    template <class Record>
    Record* takeSweepRecord(FreeList& list) {
        void* record = takeRecord(list);
        if (record == nullptr) throw SweepShortage{};
        return static_cast<Record*>(record);
    }
    // Segment and block-list nodes: std::bad_alloc when none can be had.
    void* allocateNode(size_t bytes);

    // ---- The sweep (sweep_line.cpp).
    void prepareSweep();
    void setupEventQueue();
    bool setupBeachLine();
    void sweep();
    void runSweepLoop();
    SiteRecord* nextSite();
    static float siteDistance(Point a, Point b);
    EdgeRecord* makeBisector(SiteRecord* s1, SiteRecord* s2);
    HalfEdgeRecord* createHalfEdge(EdgeRecord* edge, uint8_t side);
    static void insertHalfEdge(HalfEdgeRecord* lb, HalfEdgeRecord* he);
    static void removeHalfEdge(HalfEdgeRecord* he);
    SiteRecord* leftSite(const HalfEdgeRecord* he) const;
    SiteRecord* rightSite(const HalfEdgeRecord* he) const;
    HalfEdgeRecord* locateHalfEdge(Point p);
    HalfEdgeRecord* beachLineBucket(int32_t b);
    static bool liesRightOf(const HalfEdgeRecord* he, Point p);
    SiteRecord* crossingPoint(HalfEdgeRecord* el1, HalfEdgeRecord* el2);
    void insertEvent(HalfEdgeRecord* he, SiteRecord* v, float offset);
    int32_t eventBucketIndex(const HalfEdgeRecord* he);
    void removeEvent(HalfEdgeRecord* he);
    bool eventQueueEmpty() const { return nEvents == 0; }
    Point nextEventPoint();
    HalfEdgeRecord* popEvent();
    void setEdgeEnd(EdgeRecord* e, int side, SiteRecord* v);
    static void retainSite(SiteRecord* s) { ++s->nRefCount; }
    void releaseSite(SiteRecord* s);

    // ---- Clipping, numbering and links (edge_clipping.cpp).
    void clip_line(EdgeRecord* e);
    void addSegment(float x1, float y1, float x2, float y2);
    void addDelaunaySegment(const EdgeRecord* e);
    void numberVertex(SiteRecord* v);
    void* reserveTable(void* table, size_t& reserved, size_t capacity, size_t entryBytes);
    void storeVertexAddress(int32_t n, SiteRecord* v);
    void insertVertexLink(int32_t a, int32_t b);

    // ---- End points and chains (vertex_chains.cpp).
    void collectEndPoints();
    void buildChains();

    // ---- Fields.
    HalfEdgeRecord** pBeachBuckets = nullptr;
    bool fDelaunayOutput = false;
    bool fVoronoiOutput = true;
    FreeList freeHalfEdges{nullptr, 0};
    HalfEdgeRecord* pLeftEnd = nullptr;
    HalfEdgeRecord* pRightEnd = nullptr;
    int32_t nBeachBuckets = 0;
    float flSiteXMin = 0.0f;
    float flSiteXMax = 0.0f;
    float flSiteYMin = 0.0f;
    float flSiteYMax = 0.0f;
    float flDeltaX = 0.0f;
    float flDeltaY = 0.0f;
    SiteRecord* pSites = nullptr;
    int32_t nSites = 0;
    int32_t nNextSite = 0;
    int32_t nSqrtSites = 0;
    int32_t nVertices = 0;
    FreeList freeSites{nullptr, 0};
    SiteRecord* pBottomSite = nullptr;
    FreeList freeEdges{nullptr, 0};
    int32_t nEventBuckets = 0;
    HalfEdgeRecord* pEventBuckets = nullptr;
    int32_t nEvents = 0;
    int32_t nLowestBucket = 0;
    float flClipXMin = 0.0f;
    float flClipXMax = 0.0f;
    float flClipYMin = 0.0f;
    float flClipYMax = 0.0f;
    BlockListNode* pBlockHead = nullptr;
    BlockListNode* pBlockTail = nullptr;
    SegmentNode* pSegments = nullptr;
    SegmentNode* pSegmentCursor = nullptr;
    SegmentNode* pDelaunaySegments = nullptr;
    VertexLinkRecord* pVertexLinks = nullptr;
    int32_t nVertexLinkCapacity = 0;
    size_t nVertexLinkReserved = 0;  // records the memory behind pVertexLinks holds
    SiteRecord** pVertexAddresses = nullptr;
    int32_t nVertexAddressCapacity = 0;
    size_t nVertexAddressReserved = 0;  // entries the memory behind pVertexAddresses holds
    ChainRecord* pChains = nullptr;
    int32_t nChains = 0;
    Point* pEndPoints = nullptr;
    int32_t nEndPoints = 0;
    float flMinSiteDistance = 0.0f;
    const BuilderHeap* pHeap;
};

}  // namespace zor::voronoi
