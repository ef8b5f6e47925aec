// The sweep's circle events, taken in (y, x) order; of two equal events the one inserted later
// comes first. A heap keeps that order in log n steps as long as every event's point
// compares with every other. An event whose y or x is not a number compares with nothing, and
// where such an event goes is what the bucket lists' walk makes of it: from the first such event
// on, the queue moves to lists in buckets by event y (one list per bucket, each sorted) and stays
// there for the rest of the sweep. Laid out in buckets, the heap's events form exactly the lists
// that the bucket walk would have built from them, so the move changes no answer.
#include <algorithm>
#include <cstring>

#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

namespace {

// A float's bits turned into an integer with the float's order, -0 and +0 as one (they are equal,
// as in the bucket walk). Not for a value that is not a number.
uint64_t orderedBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (value == 0.0f) bits = 0;
    return (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
}

// The queue's order: by y, then x; equal points go by insertion, later first.
bool takenBefore(const EventEntry& a, const EventEntry& b) {
    return a.nKey < b.nKey || (a.nKey == b.nKey && a.pHalfEdge->nEventOrder > b.pHalfEdge->nEventOrder);
}

// Four children a node: half the levels of a binary heap, and the children of a node share a
// cache line or two.
constexpr size_t kHeapArity = 4;

bool isNumber(float value) { return value == value; }

}  // namespace

void VoronoiBuilder::setupEventQueue() {
    nEvents = 0;
    nLowestBucket = 0;
    nEventOrder = 0;
    fEventBuckets = false;
    nEventBuckets = 4 * nSqrtSites;
    if (!reserveArray(pEventHeap, nEventHeapReserved, size_t(nEventBuckets))) throw SweepShortage{};
}

void VoronoiBuilder::heapPlace(size_t slot, const EventEntry& entry) {
    pEventHeap[slot] = entry;
    entry.pHalfEdge->nHeapSlot = slot;
}

void VoronoiBuilder::heapSiftUp(size_t slot) {
    const EventEntry entry = pEventHeap[slot];
    while (slot > 0) {
        const size_t parent = (slot - 1) / kHeapArity;
        if (!takenBefore(entry, pEventHeap[parent])) break;
        heapPlace(slot, pEventHeap[parent]);
        slot = parent;
    }
    heapPlace(slot, entry);
}

void VoronoiBuilder::heapSiftDown(size_t slot) {
    const size_t count = size_t(nEvents);
    const EventEntry entry = pEventHeap[slot];
    for (;;) {
        const size_t first = kHeapArity * slot + 1;
        if (first >= count) break;
        const size_t end = std::min(first + kHeapArity, count);
        size_t best = first;
        for (size_t child = first + 1; child < end; ++child)
            if (takenBefore(pEventHeap[child], pEventHeap[best])) best = child;
        if (!takenBefore(pEventHeap[best], entry)) break;
        heapPlace(slot, pEventHeap[best]);
        slot = best;
    }
    heapPlace(slot, entry);
}

// Takes the entry out of the heap (one event less) and fills its place with the last one.
void VoronoiBuilder::heapRemoveAt(size_t slot) {
    pEventHeap[slot].pHalfEdge->nHeapSlot = kNotQueued;
    const size_t last = size_t(nEvents) - 1;
    --nEvents;
    if (slot == last) return;
    const EventEntry moved = pEventHeap[last];
    heapPlace(slot, moved);
    if (slot > 0 && takenBefore(moved, pEventHeap[(slot - 1) / kHeapArity])) heapSiftUp(slot);
    else heapSiftDown(slot);
}

void VoronoiBuilder::switchToEventBuckets() {
    if (!reserveArray(pEventBuckets, nEventBucketsReserved, size_t(nEventBuckets))) throw SweepShortage{};
    for (int32_t k = 0; k < nEventBuckets; ++k) pEventBuckets[k].pNextEvent = nullptr;
    std::sort(pEventHeap, pEventHeap + nEvents, takenBefore);
    // Last first, each onto the head of its bucket: every list comes out sorted.
    for (int32_t i = nEvents - 1; i >= 0; --i) {
        HalfEdgeRecord* he = pEventHeap[i].pHalfEdge;
        HalfEdgeRecord& head = pEventBuckets[eventBucketIndex(he)];
        he->pNextEvent = head.pNextEvent;
        head.pNextEvent = he;
        he->nHeapSlot = kNotQueued;
    }
    nLowestBucket = 0;
    fEventBuckets = true;
}

int32_t VoronoiBuilder::eventBucketIndex(const HalfEdgeRecord* he) {
    const float quotient = (he->flEventY - flSiteYMin) / flDeltaY * float(nEventBuckets);
    const int32_t k = bucketIndex(quotient, nEventBuckets);
    if (k < nLowestBucket) nLowestBucket = k;
    return k;
}

void VoronoiBuilder::insertBucketEvent(HalfEdgeRecord* he) {
    const SiteRecord* v = he->pVertex;
    HalfEdgeRecord* last = &pEventBuckets[eventBucketIndex(he)];
    // Before the entries at the same y and x: of two equal events the later one is taken first.
    for (HalfEdgeRecord* next = last->pNextEvent;
         next != nullptr &&
         (he->flEventY > next->flEventY ||
          (he->flEventY == next->flEventY && v->flX > next->pVertex->flX));
         next = last->pNextEvent) {
        last = next;
    }
    he->pNextEvent = last->pNextEvent;
    last->pNextEvent = he;
}

void VoronoiBuilder::insertEvent(HalfEdgeRecord* he, SiteRecord* v, float offset) {
    he->pVertex = v;
    retainSite(v);
    he->flEventY = v->flY + offset;
    he->nEventOrder = nEventOrder++;
    if (!fEventBuckets && !(isNumber(he->flEventY) && isNumber(v->flX))) switchToEventBuckets();
    if (fEventBuckets) {
        insertBucketEvent(he);
        ++nEvents;
        return;
    }
    const size_t slot = size_t(nEvents);
    if ((slot + 1) * sizeof(EventEntry) > nEventHeapReserved) {
        const size_t bytes = 2 * nEventHeapReserved + sizeof(EventEntry);
        void* grown = pHeap->reallocate(pEventHeap, bytes);
        if (grown == nullptr) throw SweepShortage{};
        pEventHeap = static_cast<EventEntry*>(grown);
        nEventHeapReserved = bytes;
    }
    ++nEvents;
    heapPlace(slot, EventEntry{(orderedBits(he->flEventY) << 32) | orderedBits(v->flX), he});
    heapSiftUp(slot);
}

void VoronoiBuilder::removeEvent(HalfEdgeRecord* he) {
    if (he->pVertex == nullptr) return;
    if (fEventBuckets) {
        HalfEdgeRecord* last = &pEventBuckets[eventBucketIndex(he)];
        while (last->pNextEvent != nullptr && last->pNextEvent != he) last = last->pNextEvent;
        if (last->pNextEvent == he) {
            last->pNextEvent = he->pNextEvent;
            --nEvents;
        }
    } else if (he->nHeapSlot != kNotQueued) {
        heapRemoveAt(he->nHeapSlot);
    }
    releaseSite(he->pVertex);
    he->pVertex = nullptr;
}

void VoronoiBuilder::replaceEvent(HalfEdgeRecord* he, SiteRecord* v, float offset) {
    const float eventY = v->flY + offset;
    if (fEventBuckets || he->pVertex == nullptr || he->nHeapSlot == kNotQueued || !isNumber(eventY) ||
        !isNumber(v->flX)) {
        removeEvent(he);
        insertEvent(he, v, offset);
        return;
    }
    // The same steps as the two calls, with the heap entry kept: the old vertex let go, the new
    // one held, the event renumbered as the latest, and the entry moved to its new place.
    releaseSite(he->pVertex);
    he->pVertex = v;
    retainSite(v);
    he->flEventY = eventY;
    he->nEventOrder = nEventOrder++;
    const size_t slot = he->nHeapSlot;
    pEventHeap[slot].nKey = (orderedBits(eventY) << 32) | orderedBits(v->flX);
    if (slot > 0 && takenBefore(pEventHeap[slot], pEventHeap[(slot - 1) / kHeapArity])) heapSiftUp(slot);
    else heapSiftDown(slot);
}

Point VoronoiBuilder::nextEventPoint() {
    if (!fEventBuckets) {
        const HalfEdgeRecord* first = pEventHeap[0].pHalfEdge;
        return Point{first->pVertex->flX, first->flEventY};
    }
    while (pEventBuckets[nLowestBucket].pNextEvent == nullptr) ++nLowestBucket;
    const HalfEdgeRecord* first = pEventBuckets[nLowestBucket].pNextEvent;
    return Point{first->pVertex->flX, first->flEventY};
}

HalfEdgeRecord* VoronoiBuilder::popEvent() {
    if (!fEventBuckets) {
        HalfEdgeRecord* first = pEventHeap[0].pHalfEdge;
        heapRemoveAt(0);
        return first;
    }
    HalfEdgeRecord* first = pEventBuckets[nLowestBucket].pNextEvent;
    pEventBuckets[nLowestBucket].pNextEvent = first->pNextEvent;
    --nEvents;
    return first;
}

}  // namespace zor::voronoi
