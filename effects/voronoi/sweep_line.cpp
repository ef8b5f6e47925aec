// Fortune's sweep: sites taken in (y, x) order, the beach line of half-edges (beach_line.cpp) and
// the circle events in their queue (event_queue.cpp). Arithmetic is in floats except where a step
// says double; every step rounds as written, so the same sites give the same segments on every
// target.
#include <cmath>

#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

// Resets the edge free list and the vertex numbering, and records the extents of the sites'
// bounding box; nSqrtSites is trunc(sqrt(nSites + 4)), so 96 sites give 10.
void VoronoiBuilder::prepareSweep() {
    setupFreeList(freeEdges, sizeof(EdgeRecord));
    nSqrtSites = static_cast<int32_t>(std::sqrt(double(nSites) + 4.0));
    nVertices = 0;
    flDeltaY = flSiteYMax - flSiteYMin;
    flDeltaX = flSiteXMax - flSiteXMin;
}

float VoronoiBuilder::siteDistance(Point a, Point b) {
    const float dx = a.flX - b.flX;
    const float dy = a.flY - b.flY;
    return std::sqrt(dx * dx + dy * dy);
}

// Builds the bisector of s1 and s2 as a*x + b*y = c, with c = s1·d + |d|^2/2, and scales it so
// that the larger of |dx| and |dy| gets coefficient 1. For s1 (0,0) and s2 (4,2): c = 10, giving a
// = 1, b = 0.5, c = 2.5, the line through the midpoint (2,1).
EdgeRecord* VoronoiBuilder::makeBisector(SiteRecord* s1, SiteRecord* s2) {
    EdgeRecord* e = takeSweepRecord<EdgeRecord>(freeEdges);
    e->apRegion[0] = s1;
    e->apRegion[1] = s2;
    // Both sites stay retained while the edge refers to them; setEdgeEnd releases them once the
    // edge has both ends.
    retainSite(s1);
    retainSite(s2);
    const float dx = s2->flX - s1->flX;
    const float dy = s2->flY - s1->flY;
    const float squares = dx * dx + dy * dy;
    const float linear = s1->flX * dx + s1->flY * dy;
    // The half and the sum are taken in double and rounded to float once.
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

// Intersects the bisectors of two neighbouring half-edges by Cramer's rule. It returns null when
// either half-edge has no edge, when both edges share a right site, when the lines are near
// parallel (|d| < 1e-10), or when the point lies on the wrong side.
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
    // The half-edge whose right site is lower in (y, x) order decides: a left half-edge needs the
    // crossing left of that site, a right one needs it at or right of it.
    const bool right = xi >= e->apRegion[1]->flX;
    if ((right && el->nSide == kLeftSide) || (!right && el->nSide == kRightSide)) return nullptr;

    SiteRecord* v = takeSweepRecord<SiteRecord>(freeSites);
    v->flX = xi;
    v->flY = yi;
    // The vertex starts with no references; setEdgeEnd retains it for each edge end it becomes.
    v->nRefCount = 0;
    return v;
}

// Once both ends are set the edge is clipped, its two sites are released and its record goes back
// to the free list, so e must not be used after its second end is set.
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
        // When the queue is empty, event holds a stale value, but the short-circuit below never
        // reads it then.
        if (!eventQueueEmpty()) event = nextEventPoint();
        // Handles whichever comes first in sweep order, the next site or the lowest circle event;
        // the loop ends when both have run out.
        if (newSite != nullptr && (eventQueueEmpty() || siteBeforeEvent(*newSite, event))) {
            const Point site{newSite->flX, newSite->flY};
            HalfEdgeRecord* lbnd = locateHalfEdge(site);
            HalfEdgeRecord* rbnd = lbnd->pRight;
            SiteRecord* bot = rightSite(lbnd);
            EdgeRecord* e = makeBisector(bot, newSite);
            HalfEdgeRecord* b = createHalfEdge(e, kLeftSide);
            insertHalfEdge(lbnd, b);
            if (SiteRecord* p = crossingPoint(lbnd, b)) {
                // lbnd's old circle event is replaced by its crossing with the new left half-edge,
                // keyed by the distance from that vertex to the site.
                replaceEvent(lbnd, p, siteDistance(Point{p->flX, p->flY}, site));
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
            if (fVertexOutput) numberVertex(v);
            setEdgeEnd(lbnd->pEdge, lbnd->nSide, v);
            setEdgeEnd(rbnd->pEdge, rbnd->nSide, v);
            removeHalfEdge(lbnd);
            removeEvent(rbnd);
            removeHalfEdge(rbnd);
            uint8_t side = kLeftSide;
            // The bisector is made with the lower site first; when bot lies above top they swap,
            // and the new half-edge becomes a right side.
            if (bot->flY > top->flY) {
                SiteRecord* lower = top;
                top = bot;
                bot = lower;
                side = kRightSide;
            }
            EdgeRecord* e = makeBisector(bot, top);
            HalfEdgeRecord* b = createHalfEdge(e, side);
            insertHalfEdge(llbnd, b);
            // v becomes the new edge's end on the side opposite its half-edge.
            setEdgeEnd(e, 1 - side, v);
            releaseSite(v);
            const Point lowSite{bot->flX, bot->flY};
            if (SiteRecord* p = crossingPoint(llbnd, b)) {
                replaceEvent(llbnd, p, siteDistance(Point{p->flX, p->flY}, lowSite));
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
        // When setupBeachLine fails, the sweep returns at once, before the loop and the chain
        // building.
        if (!setupBeachLine()) return;
        runSweepLoop();
        // Edges still on the beach line never met a second vertex; an edge with both halves
        // there is clipped once for each.
        for (HalfEdgeRecord* he = pLeftEnd->pRight; he != pRightEnd; he = he->pRight) {
            clip_line(he->pEdge);
        }
    } catch (const SweepShortage&) {
        return;
    }
    // Vertex chains are collected only after a sweep that ran to completion.
    if (fVertexOutput) {
        collectEndPoints();
        buildChains();
    }
}

}  // namespace zor::voronoi
