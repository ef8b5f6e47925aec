// Edge clipping against the box, the segment lists, and (when asked for) vertex numbering and the
// vertex-link table.
#include <cmath>
#include <cstring>
#include <new>

#include "effects/voronoi/voronoi_builder.h"
#include "host/parallel.h"

namespace zor::voronoi {

namespace {

// Empty link records: three empty slots and no links.
void fillEmptyLinks(VertexLinkRecord* records, int32_t count) {
    parallelFor(size_t(count > 0 ? count : 0), sizeof(VertexLinkRecord), [records](size_t first, size_t last) {
        for (size_t n = first; n < last; ++n) {
            records[n].aflLink[0] = kEmptyLink;
            records[n].aflLink[1] = kEmptyLink;
            records[n].aflLink[2] = kEmptyLink;
            records[n].nLinks = 0;
        }
    });
}

void addLink(VertexLinkRecord& record, int32_t other) {
    for (int slot = 0; slot < 3; ++slot) {
        if (record.aflLink[slot] == kEmptyLink) {
            record.aflLink[slot] = float(other);
            record.nLinks = slot + 1;
            return;
        }
    }
}

}  // namespace

namespace {

// Whether the two sites of an edge lie closer together than the minimum distance. A distance is
// never below 0 (nor is a NaN one), so with the minimum at 0, as every generate sets it, no edge
// is and the square root is not taken.
bool sitesTooClose(float minDistance, const SiteRecord* r0, const SiteRecord* r1) {
    if (!(minDistance > 0.0f)) return false;
    const float dx = r1->flX - r0->flX;
    const float dy = r1->flY - r0->flY;
    return double(minDistance) > std::sqrt(double(dx * dx + dy * dy));
}

}  // namespace

void VoronoiBuilder::clip_line(EdgeRecord* e) {
    if (sitesTooClose(flMinSiteDistance, e->apRegion[0], e->apRegion[1])) return;

    const float xmin = flClipXMin;
    const float xmax = flClipXMax;
    const float ymin = flClipYMin;
    const float ymax = flClipYMax;
    const float a = e->flA;
    const float b = e->flB;
    const float c = e->flC;

    SiteRecord* s1;
    SiteRecord* s2;
    if (a == 1.0f && b >= 0.0f) {
        s1 = e->apEnd[1];
        s2 = e->apEnd[0];
    } else {
        s1 = e->apEnd[0];
        s2 = e->apEnd[1];
    }

    float x1, y1, x2, y2;
    bool new1, new2;
    if (a == 1.0f) {
        // x = c - b*y
        if (s1 != nullptr && s1->flY > ymin) {
            y1 = s1->flY;
            new1 = false;
        } else {
            y1 = ymin;
            new1 = true;
        }
        if (y1 > ymax) {
            y1 = ymax;
            new1 = true;
        }
        x1 = c - b * y1;
        if (s2 != nullptr && s2->flY < ymax) {
            y2 = s2->flY;
            new2 = false;
        } else {
            y2 = ymax;
            new2 = true;
        }
        if (y2 < ymin) {
            y2 = ymin;
            new2 = true;
        }
        x2 = c - b * y2;
        if ((x1 > xmax && x2 > xmax) || (x1 < xmin && x2 < xmin)) return;
        if (x1 > xmax) {
            x1 = xmax;
            y1 = (c - xmax) / b;
            new1 = true;
        }
        if (x1 < xmin) {
            x1 = xmin;
            y1 = (c - xmin) / b;
            new1 = true;
        }
        if (x2 > xmax) {
            x2 = xmax;
            y2 = (c - xmax) / b;
            new2 = true;
        }
        if (x2 < xmin) {
            x2 = xmin;
            y2 = (c - xmin) / b;
            new2 = true;
        }
    } else {
        // y = c - a*x
        if (s1 != nullptr && s1->flX > xmin) {
            x1 = s1->flX;
            new1 = false;
        } else {
            x1 = xmin;
            new1 = true;
        }
        if (x1 > xmax) {
            x1 = xmax;
            new1 = true;
        }
        y1 = c - a * x1;
        if (s2 != nullptr && s2->flX < xmax) {
            x2 = s2->flX;
            new2 = false;
        } else {
            x2 = xmax;
            new2 = true;
        }
        if (x2 < xmin) {
            x2 = xmin;
            new2 = true;
        }
        y2 = c - a * x2;
        if ((y1 > ymax && y2 > ymax) || (y1 < ymin && y2 < ymin)) return;
        if (y1 > ymax) {
            y1 = ymax;
            x1 = (c - ymax) / a;
            new1 = true;
        }
        if (y1 < ymin) {
            y1 = ymin;
            x1 = (c - ymin) / a;
            new1 = true;
        }
        if (y2 > ymax) {
            y2 = ymax;
            x2 = (c - ymax) / a;
            new2 = true;
        }
        if (y2 < ymin) {
            y2 = ymin;
            x2 = (c - ymin) / a;
            new2 = true;
        }
    }

    // A segment lying on the box border is dropped.
    if (x1 == x2 && (x1 == xmin || x1 == xmax)) return;
    if (y1 == y2 && (y1 == ymin || y1 == ymax)) return;

    // The bisector of two sites at one point has no coordinates; the effects draw the ends without
    // further checks, so such an edge is dropped like one outside the box.
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;

    addSegment(x1, y1, x2, y2);
    if (!fVertexOutput) return;

    SiteRecord* start = s1;
    if (new1) {
        start = takeSweepRecord<SiteRecord>(freeSites);
        *start = SiteRecord{x1, y1, 0, 0};
        numberVertex(start);
    }
    SiteRecord* end = s2;
    if (new2) {
        end = takeSweepRecord<SiteRecord>(freeSites);
        *end = SiteRecord{x2, y2, 0, 0};
        numberVertex(end);
    }
    insertVertexLink(start->nNumber, end->nNumber);
}

// Segment nodes are carved from the record chunks like any record; they stay there until the next
// generate or reset.
void VoronoiBuilder::addSegment(float x1, float y1, float x2, float y2) {
    if (!fVoronoiOutput) return;
    void* node = carveRecord(sizeof(SegmentNode));
    if (node == nullptr) throw SweepShortage{};
    pSegments = new (node) SegmentNode{x1, y1, x2, y2, pSegments};
}

void VoronoiBuilder::addDelaunaySegment(const EdgeRecord* e) {
    if (!fDelaunayOutput) return;
    const SiteRecord* r0 = e->apRegion[0];
    const SiteRecord* r1 = e->apRegion[1];
    if (sitesTooClose(flMinSiteDistance, r0, r1)) return;
    void* node = carveRecord(sizeof(SegmentNode));
    if (node == nullptr) throw SweepShortage{};
    pDelaunaySegments = new (node) SegmentNode{r0->flX, r0->flY, r1->flX, r1->flY, pDelaunaySegments};
}

void VoronoiBuilder::numberVertex(SiteRecord* v) {
    v->nNumber = nVertices;
    storeVertexAddress(nVertices, v);
    ++nVertices;
}

// The vertex tables grow 4000 entries at a time, but the memory behind them grows by doubling, so
// that a diagram of many vertices is not copied over and over; the entries in use are the same.
void* VoronoiBuilder::reserveTable(void* table, size_t& reserved, size_t capacity, size_t entryBytes) {
    if (capacity <= reserved) return table;
    const size_t target = capacity > 2 * reserved ? capacity : 2 * reserved;
    void* grown = pHeap->reallocate(table, target * entryBytes);
    if (grown != nullptr) reserved = target;
    return grown;
}

void VoronoiBuilder::storeVertexAddress(int32_t n, SiteRecord* v) {
    if (nVertexAddressCapacity == 0) {
        // The array of an earlier generate serves again.
        if (pVertexAddresses == nullptr) {
            pVertexAddresses = static_cast<SiteRecord**>(
                allocateTracked(size_t(kVertexTableStep) * sizeof(SiteRecord*)));
            if (pVertexAddresses == nullptr) return;
            nVertexAddressReserved = kVertexTableStep;
        }
        std::memset(pVertexAddresses, 0, size_t(kVertexTableStep) * sizeof(SiteRecord*));
        nVertexAddressCapacity = kVertexTableStep;
    }
    while (n >= nVertexAddressCapacity) {
        const size_t capacity = size_t(nVertexAddressCapacity) + kVertexTableStep;
        auto* grown = static_cast<SiteRecord**>(
            reserveTable(pVertexAddresses, nVertexAddressReserved, capacity, sizeof(SiteRecord*)));
        if (grown == nullptr) return;
        std::memset(grown + nVertexAddressCapacity, 0, size_t(kVertexTableStep) * sizeof(SiteRecord*));
        pVertexAddresses = grown;
        nVertexAddressCapacity = static_cast<int32_t>(capacity);
    }
    pVertexAddresses[n] = v;
}

void VoronoiBuilder::insertVertexLink(int32_t a, int32_t b) {
    if (nVertexLinkCapacity == 0) {
        // The table of an earlier generate serves again.
        if (pVertexLinks == nullptr) {
            pVertexLinks = static_cast<VertexLinkRecord*>(
                allocateTracked(size_t(kVertexTableStep) * sizeof(VertexLinkRecord)));
            if (pVertexLinks == nullptr) return;
            nVertexLinkReserved = kVertexTableStep;
        }
        nVertexLinkCapacity = kVertexTableStep;
        fillEmptyLinks(pVertexLinks, kVertexTableStep);
    }
    while (a >= nVertexLinkCapacity || b >= nVertexLinkCapacity) {
        const size_t capacity = size_t(nVertexLinkCapacity) + kVertexTableStep;
        auto* grown = static_cast<VertexLinkRecord*>(
            reserveTable(pVertexLinks, nVertexLinkReserved, capacity, sizeof(VertexLinkRecord)));
        if (grown == nullptr) return;
        fillEmptyLinks(grown + nVertexLinkCapacity, kVertexTableStep);
        pVertexLinks = grown;
        nVertexLinkCapacity = static_cast<int32_t>(capacity);
    }
    addLink(pVertexLinks[a], b);
    addLink(pVertexLinks[b], a);
}

}  // namespace zor::voronoi
