// The builder's life and memory: construction and release, the record allocator (free lists fed
// by chunks that every generate carves again from the first), the work arrays kept between
// generates, the segment walk, and the frame of generate around the sweep.
#include "effects/voronoi/voronoi_builder.h"

#include "effects/voronoi/site_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace zor::voronoi {

namespace {

// Every record holds pointers and 32-bit numbers, nothing wider.
constexpr size_t kRecordAlignment = alignof(void*);

// -1, 0 or 1. A coordinate that is not a number sorts after every number and level with another
// one, so that the site order stays a strict weak order whatever the sites hold.
int compareCoordinate(float a, float b) {
    const bool aNaN = a != a;
    const bool bNaN = b != b;
    if (aNaN || bNaN) return int(aNaN) - int(bNaN);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int compareSites(const SiteRecord& a, const SiteRecord& b) {
    const int byY = compareCoordinate(a.flY, b.flY);
    return byY != 0 ? byY : compareCoordinate(a.flX, b.flX);
}

VoronoiBuilder::VoronoiBuilder(const BuilderHeap& heap) : pHeap(&heap) {
    setVoronoiOn();
    setDelaunayOff();
}

VoronoiBuilder::~VoronoiBuilder() { reset(); }

void* VoronoiBuilder::allocateTracked(size_t bytes) { return pHeap->allocate(bytes); }

// A work array that has to grow takes half as much again as before, so that a count that creeps
// up from frame to frame soon stops asking for memory.
void* VoronoiBuilder::reserveWork(void*& array, size_t& reserved, size_t bytes) {
    if (bytes <= reserved && array != nullptr) return array;
    const size_t target = std::max(bytes, reserved + reserved / 2);
    pHeap->release(array);
    reserved = 0;
    array = allocateTracked(target);
    if (array != nullptr) reserved = target;
    return array;
}

void VoronoiBuilder::setupFreeList(FreeList& list, size_t recordSize) {
    list.pHead = nullptr;
    list.nRecordSize = static_cast<int32_t>(recordSize);
}

// Records are carved one at a time from the chunks, which a later generate carves again from the
// first; only past the last chunk is a new one taken. Null when that chunk cannot be had.
void* VoronoiBuilder::carveRecord(size_t bytes) {
    bytes = (bytes + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
    if (pChunkCursor == nullptr || nChunkUsed + bytes > kRecordChunkBytes) {
        BlockListNode* next = pChunkCursor != nullptr ? pChunkCursor->pNext : pBlockHead;
        if (next == nullptr) {
            void* memory = allocateTracked(kRecordChunkBytes);
            if (memory == nullptr) return nullptr;
            next = new (memory) BlockListNode{memory, nullptr};
            if (pBlockTail != nullptr) pBlockTail->pNext = next;
            else pBlockHead = next;
            pBlockTail = next;
        }
        pChunkCursor = next;
        nChunkUsed = (sizeof(BlockListNode) + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
    }
    void* record = static_cast<unsigned char*>(pChunkCursor->pBlock) + nChunkUsed;
    nChunkUsed += bytes;
    return record;
}

void VoronoiBuilder::releaseChunks() {
    BlockListNode* node = pBlockHead;
    while (node != nullptr) {
        BlockListNode* next = node->pNext;
        pHeap->release(node->pBlock);
        node = next;
    }
    pBlockHead = nullptr;
    pBlockTail = nullptr;
    pChunkCursor = nullptr;
    nChunkUsed = 0;
}

// Every record of the previous generate is dropped at once: the chunks are carved again from the
// first, and the free lists that pointed into them start empty.
void VoronoiBuilder::recycleWorkMemory() {
    pChunkCursor = nullptr;
    nChunkUsed = 0;
    setupFreeList(freeSites, sizeof(SiteRecord));
    setupFreeList(freeEdges, sizeof(EdgeRecord));
    setupFreeList(freeHalfEdges, sizeof(HalfEdgeRecord));
}

void VoronoiBuilder::releaseWorkArrays() {
    void** arrays[] = {reinterpret_cast<void**>(&pSites),         reinterpret_cast<void**>(&pBeachBuckets),
                       reinterpret_cast<void**>(&pEventHeap),     reinterpret_cast<void**>(&pEventBuckets),
                       reinterpret_cast<void**>(&pEndPoints),     reinterpret_cast<void**>(&pVertexLinks),
                       reinterpret_cast<void**>(&pVertexAddresses), reinterpret_cast<void**>(&pChains),
                       reinterpret_cast<void**>(&pChainEnds),     reinterpret_cast<void**>(&pChainJunctions),
                       reinterpret_cast<void**>(&pSortWork),      reinterpret_cast<void**>(&pSortSpare)};
    for (void** array : arrays) {
        pHeap->release(*array);
        *array = nullptr;
    }
    nSitesReserved = nBeachBucketsReserved = nEventHeapReserved = nEventBucketsReserved = 0;
    nEndPointsReserved = nVertexLinkReserved = nVertexAddressReserved = nChainsReserved = 0;
    nChainEndsReserved = nChainJunctionsReserved = 0;
    nSortWorkReserved = nSortSpareReserved = 0;
}

// The segment nodes live in the record chunks: dropping the lists frees nothing.
void VoronoiBuilder::freeSegmentLists() {
    pSegments = nullptr;
    pDelaunaySegments = nullptr;
}

// The vertex outputs are emptied; their memory stays for the next generate that asks for them.
void VoronoiBuilder::clearOutputTables() {
    nVertexAddressCapacity = 0;
    nVertexLinkCapacity = 0;
    nEndPoints = 0;
    nChains = 0;
}

void VoronoiBuilder::reset() {
    freeSegmentLists();
    releaseChunks();
    releaseWorkArrays();
    clearOutputTables();
}

void VoronoiBuilder::startSegmentWalk() { pSegmentCursor = pSegments; }

bool VoronoiBuilder::nextSegment(float& x1, float& y1, float& x2, float& y2) {
    if (pSegmentCursor == nullptr) return false;
    x1 = pSegmentCursor->flX1;
    y1 = pSegmentCursor->flY1;
    x2 = pSegmentCursor->flX2;
    y2 = pSegmentCursor->flY2;
    pSegmentCursor = pSegmentCursor->pNext;
    return true;
}

void VoronoiBuilder::sortSites() {
    const size_t count = size_t(nSites);
    if (count < 2) return;
    // Sites picked row by row come sorted already; the check costs one pass.
    const auto before = [](const SiteRecord& a, const SiteRecord& b) { return compareSites(a, b) < 0; };
    if (std::is_sorted(pSites, pSites + count, before)) return;
    // Sites at the same point are interchangeable, so the order among them does not matter; a
    // stable sort keeps it the same on every platform all the same.
    if (reserveArray(pSortWork, nSortWorkReserved, count) && reserveArray(pSortSpare, nSortSpareReserved, count)) {
        radixSortSites(pSites, count, pSortWork, pSortSpare);
    } else {
        std::stable_sort(pSites, pSites + count, before);
    }
}

void VoronoiBuilder::generate(const float* siteX, const float* siteY, int32_t count, float x0,
                              float x1, float y0, float y1, float /*minDistance*/,
                              int32_t /*flag*/) {
    freeSegmentLists();
    recycleWorkMemory();
    clearOutputTables();
    nSites = count;
    flMinSiteDistance = 0.0f;
    // A negative count has no site array, like one that cannot be had.
    if (count < 0 ||
        reserveWork(reinterpret_cast<void*&>(pSites), nSitesReserved, size_t(count) * sizeof(SiteRecord)) == nullptr) {
        return;
    }

    for (int32_t i = 0; i < count; ++i) pSites[i] = SiteRecord{siteX[i], siteY[i], 0, 0};
    if (count > 0) {
        flSiteXMin = flSiteXMax = siteX[0];
        flSiteYMin = flSiteYMax = siteY[0];
        for (int32_t i = 0; i < count; ++i) {
            const float x = siteX[i];
            const float y = siteY[i];
            if (x < flSiteXMin) flSiteXMin = x;
            else if (x > flSiteXMax) flSiteXMax = x;
            if (y < flSiteYMin) flSiteYMin = y;
            else if (y > flSiteYMax) flSiteYMax = y;
        }
    }
    sortSites();

    nNextSite = 0;
    prepareSweep();
    flClipXMin = std::min(x0, x1);
    flClipXMax = std::max(x0, x1);
    flClipYMin = std::min(y0, y1);
    flClipYMax = std::max(y0, y1);
    nNextSite = 0;
    sweep();
}

}  // namespace zor::voronoi
