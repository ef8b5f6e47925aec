// The builder's life and memory: construction and release, the record allocator (free lists fed
// by blocks of nSqrtSites records, all blocks given back in one pass), the segment walk, and the
// frame of generate around the sweep.
#include "effects/voronoi/voronoi_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace zor::voronoi {

namespace {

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
    startBlockList();
    setVoronoiOn();
    setDelaunayOff();
}

VoronoiBuilder::~VoronoiBuilder() { reset(); }

void* VoronoiBuilder::allocateTracked(size_t bytes) { return pHeap->allocate(bytes); }

void* VoronoiBuilder::allocateNode(size_t bytes) {
    void* node = pHeap->allocate(bytes);
    if (node == nullptr) throw std::bad_alloc();
    return node;
}

void VoronoiBuilder::setupFreeList(FreeList& list, size_t recordSize) {
    list.pHead = nullptr;
    list.nRecordSize = static_cast<int32_t>(recordSize);
}

void* VoronoiBuilder::takeRecord(FreeList& list) {
    if (list.pHead == nullptr) {
        const size_t recordSize = size_t(list.nRecordSize);
        const size_t count = size_t(nSqrtSites);
        auto* block = static_cast<unsigned char*>(allocateTracked(count * recordSize));
        if (block == nullptr) return nullptr;
        void* nodeMemory = pHeap->allocate(sizeof(BlockListNode));
        if (nodeMemory == nullptr) {
            pHeap->release(block);
            throw std::bad_alloc();
        }
        auto* node = new (nodeMemory) BlockListNode{block, nullptr};
        if (pBlockTail != nullptr) pBlockTail->pNext = node;
        else pBlockHead = node;
        pBlockTail = node;
        // In address order, so the block's last record ends up on top.
        for (size_t i = 0; i < count; ++i) returnRecord(list, block + i * recordSize);
    }
    void* record = list.pHead;
    std::memcpy(&list.pHead, record, sizeof(void*));
    return record;
}

void VoronoiBuilder::returnRecord(FreeList& list, void* record) {
    std::memcpy(record, &list.pHead, sizeof(void*));
    list.pHead = record;
}

void VoronoiBuilder::releaseBlockList() {
    BlockListNode* node = pBlockHead;
    while (node != nullptr) {
        BlockListNode* next = node->pNext;
        pHeap->release(node->pBlock);
        pHeap->release(node);
        node = next;
    }
    pBlockHead = nullptr;
    pBlockTail = nullptr;
}

void VoronoiBuilder::startBlockList() {
    auto* node = new (allocateNode(sizeof(BlockListNode))) BlockListNode{nullptr, nullptr};
    pBlockHead = node;
    pBlockTail = node;
}

void VoronoiBuilder::releaseWorkMemory() {
    pHeap->release(pSites);
    pSites = nullptr;
    releaseBlockList();
    pHeap->release(pBeachBuckets);
    pBeachBuckets = nullptr;
    pHeap->release(pEventBuckets);
    pEventBuckets = nullptr;
}

void VoronoiBuilder::freeWorkMemory() {
    releaseWorkMemory();
    startBlockList();
}

void VoronoiBuilder::freeSegmentLists() {
    for (SegmentNode** head : {&pSegments, &pDelaunaySegments}) {
        SegmentNode* node = *head;
        while (node != nullptr) {
            SegmentNode* next = node->pNext;
            pHeap->release(node);
            node = next;
        }
        *head = nullptr;
    }
}

void VoronoiBuilder::freeOutputTables() {
    pHeap->release(pEndPoints);
    pEndPoints = nullptr;
    pHeap->release(pVertexLinks);
    pVertexLinks = nullptr;
    nVertexLinkReserved = 0;
    pHeap->release(pVertexAddresses);
    pVertexAddresses = nullptr;
    nVertexAddressReserved = 0;
    pHeap->release(pChains);
    pChains = nullptr;
}

// Like freeWorkMemory followed by freeing the empty node it leaves, but without taking that node:
// a reset (and so a release of the effect) never allocates.
void VoronoiBuilder::reset() {
    releaseWorkMemory();
    freeSegmentLists();
    freeOutputTables();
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

void VoronoiBuilder::generate(const float* siteX, const float* siteY, int32_t count, float x0,
                              float x1, float y0, float y1, float /*minDistance*/,
                              int32_t /*flag*/) {
    freeWorkMemory();
    freeSegmentLists();
    nSites = count;
    flMinSiteDistance = 0.0f;

    setupFreeList(freeSites, sizeof(SiteRecord));
    // A negative count has no site array, like one that cannot be had.
    pSites = count >= 0 ? static_cast<SiteRecord*>(allocateTracked(size_t(count) * sizeof(SiteRecord)))
                        : nullptr;
    freeOutputTables();
    nVertexAddressCapacity = 0;
    nVertexLinkCapacity = 0;
    nEndPoints = 0;
    nChains = 0;
    if (pSites == nullptr) return;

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
    // Sites at the same point are interchangeable, so the order among them does not matter; a
    // stable sort keeps it the same on every platform all the same.
    std::stable_sort(pSites, pSites + count, [](const SiteRecord& a, const SiteRecord& b) {
        return compareSites(a, b) < 0;
    });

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
