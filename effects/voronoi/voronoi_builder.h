// The Voronoi generator that the three Voronoi effects share: Fortune's sweep over a set of sites,
// every edge clipped to a box and kept as a segment; on request also the vertex numbering, vertex
// links, end points and chains derived from the clipped edges, and the Delaunay segments.
//
// An effect calls generate, then walks the segments newest first with startSegmentWalk and
// nextSegment; nothing else of the builder is meant for an effect. The other members are public so
// that tests can drive and inspect the sweep's parts.
//
// Memory: the working memory of a generate (the site array, the chunks that records and segment
// nodes are carved from, the event heap, the search tables, and the vertex tables when they are
// asked for) stays with the builder and is used again by the next generate, which takes more only
// when it needs more than any generate before it. So a steady stream of frames allocates nothing
// and touches no fresh page. The outputs live in that memory until the next generate or reset;
// reset gives back everything, after which the builder holds no memory at all.
#pragma once

#include <cstdint>
#include <cstring>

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

// Thrown inside the sweep when a chunk of records (segment nodes included) or the event queue's
// memory cannot be had: the sweep ends with the segments it has emitted so far. It never leaves
// generate.
struct SweepShortage {};

// Record memory comes in chunks of this size, kept from one generate to the next.
inline constexpr size_t kRecordChunkBytes = size_t(64) * 1024;

struct EventEntry;
struct SiteSortItem;

struct VoronoiBuilder {
    explicit VoronoiBuilder(const BuilderHeap& heap = kSystemHeap);
    ~VoronoiBuilder();
    VoronoiBuilder(const VoronoiBuilder&) = delete;
    VoronoiBuilder& operator=(const VoronoiBuilder&) = delete;

    // ---- What the effects use.

    // The diagram of the count sites (siteX[i], siteY[i]) clipped to the box spanned by the two
    // corners. minDistance and flag have no effect. Drops the previous outputs first.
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
    // Vertex numbers, links, end points and chains: built by generate only when switched on.
    void setVertexOutputOn() { fVertexOutput = true; }
    void setVertexOutputOff() { fVertexOutput = false; }

    // ---- Memory (voronoi_builder.cpp).
    void* allocateTracked(size_t bytes);
    // A work array of at least `bytes`, kept in `array` with its size in `reserved`; its contents
    // are not kept when it grows. Null when it cannot be had (the old array is then gone too).
    void* reserveWork(void*& array, size_t& reserved, size_t bytes);
    template <class T>
    bool reserveArray(T*& array, size_t& reservedBytes, size_t count) {
        void* memory = array;
        array = static_cast<T*>(reserveWork(memory, reservedBytes, count * sizeof(T)));
        return array != nullptr;
    }
    void setupFreeList(FreeList& list, size_t recordSize);
    void* takeRecord(FreeList& list) {
        if (list.pHead == nullptr) return carveRecord(size_t(list.nRecordSize));
        void* record = list.pHead;
        std::memcpy(&list.pHead, record, sizeof(void*));
        return record;
    }
    void* carveRecord(size_t bytes);
    static void returnRecord(FreeList& list, void* record) {
        std::memcpy(record, &list.pHead, sizeof(void*));
        list.pHead = record;
    }
    void recycleWorkMemory();
    void freeSegmentLists();
    void releaseChunks();
    void releaseWorkArrays();
    void clearOutputTables();
    // takeRecord for a record the sweep cannot go on without (SweepShortage when none is left).
    template <class Record>
    Record* takeSweepRecord(FreeList& list) {
        void* record = takeRecord(list);
        if (record == nullptr) throw SweepShortage{};
        return static_cast<Record*>(record);
    }
    void sortSites();

    // ---- The sweep (sweep_line.cpp).
    void prepareSweep();
    void sweep();
    void runSweepLoop();
    SiteRecord* nextSite() { return nNextSite < nSites ? &pSites[nNextSite++] : nullptr; }
    static float siteDistance(Point a, Point b);
    EdgeRecord* makeBisector(SiteRecord* s1, SiteRecord* s2);
    SiteRecord* crossingPoint(HalfEdgeRecord* el1, HalfEdgeRecord* el2);
    void setEdgeEnd(EdgeRecord* e, int side, SiteRecord* v);
    static void retainSite(SiteRecord* s) { ++s->nRefCount; }
    void releaseSite(SiteRecord* s) {
        if (--s->nRefCount == 0) returnRecord(freeSites, s);
    }

    // ---- The beach line (beach_line.cpp).
    bool setupBeachLine();
    HalfEdgeRecord* createHalfEdge(EdgeRecord* edge, uint8_t side);
    static void insertHalfEdge(HalfEdgeRecord* lb, HalfEdgeRecord* he) {
        he->pLeft = lb;
        he->pRight = lb->pRight;
        lb->pRight->pLeft = he;
        lb->pRight = he;
    }
    void removeHalfEdge(HalfEdgeRecord* he);
    SiteRecord* leftSite(const HalfEdgeRecord* he) const {
        if (he->pEdge == nullptr) return pBottomSite;
        return he->nSide == kLeftSide ? he->pEdge->apRegion[0] : he->pEdge->apRegion[1];
    }
    SiteRecord* rightSite(const HalfEdgeRecord* he) const {
        if (he->pEdge == nullptr) return pBottomSite;
        return he->nSide == kLeftSide ? he->pEdge->apRegion[1] : he->pEdge->apRegion[0];
    }
    HalfEdgeRecord* locateHalfEdge(Point p);
    HalfEdgeRecord* beachLineBucket(int32_t b);
    static bool liesRightOf(const HalfEdgeRecord* he, Point p);

    // ---- The event queue (event_queue.cpp).
    void setupEventQueue();
    void insertEvent(HalfEdgeRecord* he, SiteRecord* v, float offset);
    int32_t eventBucketIndex(const HalfEdgeRecord* he);
    void removeEvent(HalfEdgeRecord* he);
    // removeEvent, then insertEvent; a queued event in the heap takes the new one in its place.
    void replaceEvent(HalfEdgeRecord* he, SiteRecord* v, float offset);
    bool eventQueueEmpty() const { return nEvents == 0; }
    Point nextEventPoint();
    HalfEdgeRecord* popEvent();
    void switchToEventBuckets();
    void heapPlace(size_t slot, const EventEntry& entry);
    void heapSiftUp(size_t slot);
    void heapSiftDown(size_t slot);
    void heapRemoveAt(size_t slot);
    void insertBucketEvent(HalfEdgeRecord* he);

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
    bool fVertexOutput = false;
    FreeList freeHalfEdges{nullptr, 0};
    HalfEdgeRecord* pLeftEnd = nullptr;
    HalfEdgeRecord* pRightEnd = nullptr;
    int32_t nBeachBuckets = 0;
    size_t nBeachBucketsReserved = 0;  // bytes behind pBeachBuckets
    float flSiteXMin = 0.0f;
    float flSiteXMax = 0.0f;
    float flSiteYMin = 0.0f;
    float flSiteYMax = 0.0f;
    float flDeltaX = 0.0f;
    float flDeltaY = 0.0f;
    SiteRecord* pSites = nullptr;
    size_t nSitesReserved = 0;  // bytes behind pSites
    SiteSortItem* pSortWork = nullptr;  // the radix sort's two work arrays
    size_t nSortWorkReserved = 0;
    SiteSortItem* pSortSpare = nullptr;
    size_t nSortSpareReserved = 0;
    int32_t nSites = 0;
    int32_t nNextSite = 0;
    int32_t nSqrtSites = 0;
    int32_t nVertices = 0;
    FreeList freeSites{nullptr, 0};
    SiteRecord* pBottomSite = nullptr;
    FreeList freeEdges{nullptr, 0};
    // The event queue: a binary heap while every event compares, the bucket lists otherwise.
    EventEntry* pEventHeap = nullptr;
    size_t nEventHeapReserved = 0;  // bytes behind pEventHeap
    uint32_t nEventOrder = 0;       // events inserted so far: later ones win ties
    bool fEventBuckets = false;
    int32_t nEventBuckets = 0;
    HalfEdgeRecord* pEventBuckets = nullptr;
    size_t nEventBucketsReserved = 0;  // bytes behind pEventBuckets
    int32_t nEvents = 0;
    int32_t nLowestBucket = 0;
    float flClipXMin = 0.0f;
    float flClipXMax = 0.0f;
    float flClipYMin = 0.0f;
    float flClipYMax = 0.0f;
    // Chunks of record memory, every one taken since the last reset; records are carved from
    // pChunkCursor onward.
    BlockListNode* pBlockHead = nullptr;
    BlockListNode* pBlockTail = nullptr;
    BlockListNode* pChunkCursor = nullptr;
    size_t nChunkUsed = 0;  // bytes of the cursor's chunk handed out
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
    size_t nChainsReserved = 0;  // bytes behind pChains
    int32_t* pChainEnds = nullptr;  // work lists of buildChains
    size_t nChainEndsReserved = 0;
    int32_t* pChainJunctions = nullptr;
    size_t nChainJunctionsReserved = 0;
    Point* pEndPoints = nullptr;
    int32_t nEndPoints = 0;
    size_t nEndPointsReserved = 0;  // bytes behind pEndPoints
    float flMinSiteDistance = 0.0f;
    const BuilderHeap* pHeap;
};

// One entry of the event heap: the event's point as one integer that orders like (y, x), and its
// half-edge, which holds the event's insertion number for ties.
struct EventEntry {
    uint64_t nKey;
    HalfEdgeRecord* pHalfEdge;
};

}  // namespace zor::voronoi
