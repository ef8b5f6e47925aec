// The beach line: half-edges in a doubly linked list from the left sentinel to the right one, a
// bucket table of search hints by x, and the search for the half-edge left of a new site.
//
// The search starts at the hint of the site's bucket and walks the list one half-edge at a time,
// as far as liesRightOf says. That test is exact only near the new site: along whole-pixel,
// clustered or collinear sites it changes its answer many times across the beach line, and the
// half-edge found depends on where the walk starts. So the walk is kept exactly as it is, and its
// start is the bucket hint; on the sites the effects pick it is a few steps long.
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

bool VoronoiBuilder::setupBeachLine() {
    nBeachBuckets = 2 * nSqrtSites;
    if (!reserveArray(pBeachBuckets, nBeachBucketsReserved, size_t(nBeachBuckets))) return false;
    for (int32_t b = 0; b < nBeachBuckets; ++b) pBeachBuckets[b] = nullptr;
    pLeftEnd = createHalfEdge(nullptr, kLeftSide);
    pRightEnd = createHalfEdge(nullptr, kLeftSide);
    pLeftEnd->pLeft = nullptr;
    pLeftEnd->pRight = pRightEnd;
    pRightEnd->pLeft = pLeftEnd;
    pRightEnd->pRight = nullptr;
    pBeachBuckets[0] = pLeftEnd;
    pBeachBuckets[nBeachBuckets - 1] = pRightEnd;
    return true;
}

HalfEdgeRecord* VoronoiBuilder::createHalfEdge(EdgeRecord* edge, uint8_t side) {
    HalfEdgeRecord* he = takeSweepRecord<HalfEdgeRecord>(freeHalfEdges);
    he->pEdge = edge;
    he->nSide = side;
    he->pNextEvent = nullptr;
    he->pVertex = nullptr;
    he->nRefCount = 0;
    he->nHeapSlot = kNotQueued;
    return he;
}

// A half-edge that no bucket holds as a hint is referred to by nothing once it leaves the beach
// line (its event is gone too), so its record goes back at once; one that a bucket holds goes back
// when the bucket drops it. Either way only memory is reused, never an answer changed.
void VoronoiBuilder::removeHalfEdge(HalfEdgeRecord* he) {
    he->pLeft->pRight = he->pRight;
    he->pRight->pLeft = he->pLeft;
    he->pEdge = kRemovedEdge;
    if (he->nRefCount == 0) returnRecord(freeHalfEdges, he);
}

HalfEdgeRecord* VoronoiBuilder::beachLineBucket(int32_t b) {
    if (b < 0 || b >= nBeachBuckets) return nullptr;
    HalfEdgeRecord* he = pBeachBuckets[b];
    if (he == nullptr || he->pEdge != kRemovedEdge) return he;
    // A hint that has left the beach line: drop it, and give the record back once no bucket holds it.
    pBeachBuckets[b] = nullptr;
    if (--he->nRefCount == 0) returnRecord(freeHalfEdges, he);
    return nullptr;
}

HalfEdgeRecord* VoronoiBuilder::locateHalfEdge(Point p) {
    const float quotient = (p.flX - flSiteXMin) / flDeltaX * float(nBeachBuckets);
    const int32_t b = bucketIndex(quotient, nBeachBuckets);
    HalfEdgeRecord* he = beachLineBucket(b);
    // The sentinels in the first and last entry end this search.
    for (int32_t i = 1; he == nullptr; ++i) {
        he = beachLineBucket(b - i);
        if (he == nullptr) he = beachLineBucket(b + i);
    }
    if (he == pLeftEnd || (he != pRightEnd && liesRightOf(he, p))) {
        do {
            he = he->pRight;
        } while (he != pRightEnd && liesRightOf(he, p));
        he = he->pLeft;
    } else {
        do {
            he = he->pLeft;
        } while (he != pLeftEnd && !liesRightOf(he, p));
    }
    if (b > 0 && b < nBeachBuckets - 1) {
        if (pBeachBuckets[b] != nullptr) --pBeachBuckets[b]->nRefCount;
        pBeachBuckets[b] = he;
        ++he->nRefCount;
    }
    return he;
}

bool VoronoiBuilder::liesRightOf(const HalfEdgeRecord* he, Point p) {
    const EdgeRecord* e = he->pEdge;
    const SiteRecord* top = e->apRegion[1];
    const bool rightOfSite = p.flX > top->flX;
    if (rightOfSite && he->nSide == kLeftSide) return true;
    if (!rightOfSite && he->nSide == kRightSide) return false;

    bool above;
    if (e->flA == 1.0f) {
        const float dyp = p.flY - top->flY;
        const float dxp = p.flX - top->flX;
        bool fast = false;
        if ((!rightOfSite && e->flB < 0.0f) || (rightOfSite && e->flB >= 0.0f)) {
            above = dyp >= e->flB * dxp;
            fast = above;
        } else {
            above = p.flX + p.flY * e->flB > e->flC;
            if (e->flB < 0.0f) above = !above;
            if (!above) fast = true;
        }
        if (!fast) {
            const float dxs = top->flX - e->apRegion[0]->flX;
            const float lhs = e->flB * (dxp * dxp - dyp * dyp);
            const float dxsDyp = dxs * dyp;
            const float bSquared = e->flB * e->flB;
            const double factor = 1.0 + 2.0 * double(dxp) / double(dxs) + double(bSquared);
            above = double(lhs) < double(dxsDyp) * factor;
            if (e->flB < 0.0f) above = !above;
        }
    } else {
        const float yl = e->flC - e->flA * p.flX;
        const float t1 = p.flY - yl;
        const float t2 = p.flX - top->flX;
        const float t3 = yl - top->flY;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return he->nSide == kLeftSide ? above : !above;
}

}  // namespace zor::voronoi
