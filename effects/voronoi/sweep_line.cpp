// Fortune's sweep: sites taken in (y, x) order, a beach line of half-edges found through a bucket
// table of search hints, and circle events kept in buckets by event y. Arithmetic is in floats
// except where a step says double; every step rounds as written, so the same sites give the same
// segments on every target.
#include <cmath>

#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

void VoronoiBuilder::prepareSweep() {
    setupFreeList(freeEdges, sizeof(EdgeRecord));
    nSqrtSites = static_cast<int32_t>(std::sqrt(double(nSites) + 4.0));
    nVertices = 0;
    flDeltaY = flSiteYMax - flSiteYMin;
    flDeltaX = flSiteXMax - flSiteXMin;
}

void VoronoiBuilder::setupEventQueue() {
    nEvents = 0;
    nLowestBucket = 0;
    nEventBuckets = 4 * nSqrtSites;
    pEventBuckets = static_cast<HalfEdgeRecord*>(
        allocateTracked(size_t(nEventBuckets) * sizeof(HalfEdgeRecord)));
    if (pEventBuckets == nullptr) throw SweepShortage{};
    for (int32_t k = 0; k < nEventBuckets; ++k) pEventBuckets[k].pNextEvent = nullptr;
}

bool VoronoiBuilder::setupBeachLine() {
    setupFreeList(freeHalfEdges, sizeof(HalfEdgeRecord));
    nBeachBuckets = 2 * nSqrtSites;
    pBeachBuckets = static_cast<HalfEdgeRecord**>(
        allocateTracked(size_t(nBeachBuckets) * sizeof(HalfEdgeRecord*)));
    if (pBeachBuckets == nullptr) return false;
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

SiteRecord* VoronoiBuilder::nextSite() {
    if (nNextSite < nSites) return &pSites[nNextSite++];
    return nullptr;
}

float VoronoiBuilder::siteDistance(Point a, Point b) {
    const float dx = a.flX - b.flX;
    const float dy = a.flY - b.flY;
    return std::sqrt(dx * dx + dy * dy);
}

EdgeRecord* VoronoiBuilder::makeBisector(SiteRecord* s1, SiteRecord* s2) {
    EdgeRecord* e = takeSweepRecord<EdgeRecord>(freeEdges);
    e->apRegion[0] = s1;
    e->apRegion[1] = s2;
    retainSite(s1);
    retainSite(s2);
    const float dx = s2->flX - s1->flX;
    const float dy = s2->flY - s1->flY;
    const float squares = dx * dx + dy * dy;
    const float linear = s1->flX * dx + s1->flY * dy;
    const float c = static_cast<float>(double(linear) + double(squares) * 0.5);
    if (std::fabs(dx) > std::fabs(dy)) {
        e->flA = 1.0f;
        e->flB = dy / dx;
        e->flC = c / dx;
    } else {
        e->flB = 1.0f;
        e->flA = dx / dy;
        e->flC = c / dy;
    }
    e->apEnd[0] = nullptr;
    e->apEnd[1] = nullptr;
    addDelaunaySegment(e);
    return e;
}

HalfEdgeRecord* VoronoiBuilder::createHalfEdge(EdgeRecord* edge, uint8_t side) {
    HalfEdgeRecord* he = takeSweepRecord<HalfEdgeRecord>(freeHalfEdges);
    he->pEdge = edge;
    he->nSide = side;
    he->pNextEvent = nullptr;
    he->pVertex = nullptr;
    he->nRefCount = 0;
    return he;
}

void VoronoiBuilder::insertHalfEdge(HalfEdgeRecord* lb, HalfEdgeRecord* he) {
    he->pLeft = lb;
    he->pRight = lb->pRight;
    lb->pRight->pLeft = he;
    lb->pRight = he;
}

void VoronoiBuilder::removeHalfEdge(HalfEdgeRecord* he) {
    he->pLeft->pRight = he->pRight;
    he->pRight->pLeft = he->pLeft;
    he->pEdge = kRemovedEdge;
}

SiteRecord* VoronoiBuilder::leftSite(const HalfEdgeRecord* he) const {
    if (he->pEdge == nullptr) return pBottomSite;
    return he->nSide == kLeftSide ? he->pEdge->apRegion[0] : he->pEdge->apRegion[1];
}

SiteRecord* VoronoiBuilder::rightSite(const HalfEdgeRecord* he) const {
    if (he->pEdge == nullptr) return pBottomSite;
    return he->nSide == kLeftSide ? he->pEdge->apRegion[1] : he->pEdge->apRegion[0];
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

SiteRecord* VoronoiBuilder::crossingPoint(HalfEdgeRecord* el1, HalfEdgeRecord* el2) {
    const EdgeRecord* e1 = el1->pEdge;
    const EdgeRecord* e2 = el2->pEdge;
    if (e1 == nullptr || e2 == nullptr) return nullptr;
    if (e1->apRegion[1] == e2->apRegion[1]) return nullptr;

    const float d = e1->flA * e2->flB - e1->flB * e2->flA;
    if (-1.0e-10 < double(d) && double(d) < 1.0e-10) return nullptr;
    const float xi = (e1->flC * e2->flB - e2->flC * e1->flB) / d;
    const float yi = (e2->flC * e1->flA - e1->flC * e2->flA) / d;

    const SiteRecord* r1 = e1->apRegion[1];
    const SiteRecord* r2 = e2->apRegion[1];
    const bool firstIsLower = r1->flY < r2->flY || (r1->flY == r2->flY && r1->flX < r2->flX);
    const HalfEdgeRecord* el = firstIsLower ? el1 : el2;
    const EdgeRecord* e = firstIsLower ? e1 : e2;
    const bool right = xi >= e->apRegion[1]->flX;
    if ((right && el->nSide == kLeftSide) || (!right && el->nSide == kRightSide)) return nullptr;

    SiteRecord* v = takeSweepRecord<SiteRecord>(freeSites);
    v->flX = xi;
    v->flY = yi;
    v->nRefCount = 0;
    return v;
}

int32_t VoronoiBuilder::eventBucketIndex(const HalfEdgeRecord* he) {
    const float quotient = (he->flEventY - flSiteYMin) / flDeltaY * float(nEventBuckets);
    const int32_t k = bucketIndex(quotient, nEventBuckets);
    if (k < nLowestBucket) nLowestBucket = k;
    return k;
}

void VoronoiBuilder::insertEvent(HalfEdgeRecord* he, SiteRecord* v, float offset) {
    he->pVertex = v;
    retainSite(v);
    he->flEventY = v->flY + offset;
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
    ++nEvents;
}

void VoronoiBuilder::removeEvent(HalfEdgeRecord* he) {
    if (he->pVertex == nullptr) return;
    HalfEdgeRecord* last = &pEventBuckets[eventBucketIndex(he)];
    while (last->pNextEvent != nullptr && last->pNextEvent != he) last = last->pNextEvent;
    if (last->pNextEvent == he) {
        last->pNextEvent = he->pNextEvent;
        --nEvents;
    }
    releaseSite(he->pVertex);
    he->pVertex = nullptr;
}

Point VoronoiBuilder::nextEventPoint() {
    while (pEventBuckets[nLowestBucket].pNextEvent == nullptr) ++nLowestBucket;
    const HalfEdgeRecord* first = pEventBuckets[nLowestBucket].pNextEvent;
    return Point{first->pVertex->flX, first->flEventY};
}

HalfEdgeRecord* VoronoiBuilder::popEvent() {
    HalfEdgeRecord* first = pEventBuckets[nLowestBucket].pNextEvent;
    pEventBuckets[nLowestBucket].pNextEvent = first->pNextEvent;
    --nEvents;
    return first;
}

void VoronoiBuilder::releaseSite(SiteRecord* s) {
    if (--s->nRefCount == 0) returnRecord(freeSites, s);
}

void VoronoiBuilder::setEdgeEnd(EdgeRecord* e, int side, SiteRecord* v) {
    e->apEnd[side] = v;
    retainSite(v);
    if (e->apEnd[1 - side] == nullptr) return;
    clip_line(e);
    releaseSite(e->apRegion[0]);
    releaseSite(e->apRegion[1]);
    returnRecord(freeEdges, e);
}

void VoronoiBuilder::runSweepLoop() {
    SiteRecord* newSite = nextSite();
    Point event{0.0f, 0.0f};
    for (;;) {
        if (!eventQueueEmpty()) event = nextEventPoint();
        if (newSite != nullptr && (eventQueueEmpty() || siteBeforeEvent(*newSite, event))) {
            const Point site{newSite->flX, newSite->flY};
            HalfEdgeRecord* lbnd = locateHalfEdge(site);
            HalfEdgeRecord* rbnd = lbnd->pRight;
            SiteRecord* bot = rightSite(lbnd);
            EdgeRecord* e = makeBisector(bot, newSite);
            HalfEdgeRecord* b = createHalfEdge(e, kLeftSide);
            insertHalfEdge(lbnd, b);
            if (SiteRecord* p = crossingPoint(lbnd, b)) {
                removeEvent(lbnd);
                insertEvent(lbnd, p, siteDistance(Point{p->flX, p->flY}, site));
            }
            HalfEdgeRecord* b2 = createHalfEdge(e, kRightSide);
            insertHalfEdge(b, b2);
            if (SiteRecord* p = crossingPoint(b2, rbnd)) {
                insertEvent(b2, p, siteDistance(Point{p->flX, p->flY}, site));
            }
            newSite = nextSite();
        } else if (!eventQueueEmpty()) {
            HalfEdgeRecord* lbnd = popEvent();
            HalfEdgeRecord* llbnd = lbnd->pLeft;
            HalfEdgeRecord* rbnd = lbnd->pRight;
            HalfEdgeRecord* rrbnd = rbnd->pRight;
            SiteRecord* bot = leftSite(lbnd);
            SiteRecord* top = rightSite(rbnd);
            SiteRecord* v = lbnd->pVertex;
            numberVertex(v);
            setEdgeEnd(lbnd->pEdge, lbnd->nSide, v);
            setEdgeEnd(rbnd->pEdge, rbnd->nSide, v);
            removeHalfEdge(lbnd);
            removeEvent(rbnd);
            removeHalfEdge(rbnd);
            uint8_t side = kLeftSide;
            if (bot->flY > top->flY) {
                SiteRecord* lower = top;
                top = bot;
                bot = lower;
                side = kRightSide;
            }
            EdgeRecord* e = makeBisector(bot, top);
            HalfEdgeRecord* b = createHalfEdge(e, side);
            insertHalfEdge(llbnd, b);
            setEdgeEnd(e, 1 - side, v);
            releaseSite(v);
            const Point lowSite{bot->flX, bot->flY};
            if (SiteRecord* p = crossingPoint(llbnd, b)) {
                removeEvent(llbnd);
                insertEvent(llbnd, p, siteDistance(Point{p->flX, p->flY}, lowSite));
            }
            if (SiteRecord* p = crossingPoint(b, rrbnd)) {
                insertEvent(b, p, siteDistance(Point{p->flX, p->flY}, lowSite));
            }
        } else {
            break;
        }
    }
}

void VoronoiBuilder::sweep() {
    try {
        setupEventQueue();
        pBottomSite = nextSite();
        if (!setupBeachLine()) return;
        runSweepLoop();
        // Edges still on the beach line never met a second vertex; an edge with both halves
        // there is clipped once for each.
        for (HalfEdgeRecord* he = pLeftEnd->pRight; he != pRightEnd; he = he->pRight) {
            clip_line(he->pEdge);
        }
    } catch (const SweepShortage&) {
        freeWorkMemory();
        return;
    }
    collectEndPoints();
    buildChains();
    freeWorkMemory();
}

}  // namespace zor::voronoi
