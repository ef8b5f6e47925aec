// The records of the Voronoi builder. Sites, vertices, half-edges and edges live in blocks handed
// out through free lists; segments and vertex tables are the outputs that outlive a generate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::voronoi {

// A site of the input or a Voronoi vertex: both share one record type and one free list.
struct SiteRecord {
    float flX;
    float flY;
    int32_t nNumber;    // vertex number, set when the vertex is numbered
    int32_t nRefCount;  // edges and pending events that refer to it
};

struct EdgeRecord;

// One half of an edge on the beach line, and the carrier of a circle event.
struct HalfEdgeRecord {
    HalfEdgeRecord* pLeft;
    HalfEdgeRecord* pRight;
    EdgeRecord* pEdge;  // null for the sentinels, kRemovedEdge once off the beach line
    int32_t nRefCount;  // beach-line buckets that hold it
    uint8_t nSide;      // kLeftSide or kRightSide
    SiteRecord* pVertex;  // vertex of its pending circle event, null when it has none
    float flEventY;
    HalfEdgeRecord* pNextEvent;  // next entry of the same event bucket (bucketed queue only)
    size_t nHeapSlot;            // its place in the event heap, kNotQueued when it is not there
    uint32_t nEventOrder;        // events inserted before its own: of two equal events the later goes first
};

// The bisector a*x + b*y = c of two sites, scaled so that a = 1 or b = 1.
struct EdgeRecord {
    float flA;
    float flB;
    float flC;
    SiteRecord* apEnd[2];
    SiteRecord* apRegion[2];
};

struct SegmentNode {
    float flX1;
    float flY1;
    float flX2;
    float flY2;
    SegmentNode* pNext;
};

// Up to three vertex numbers joined to one vertex, as floats.
struct VertexLinkRecord {
    float aflLink[3];
    int32_t nLinks;
};

// A point: a vertex of the end-point list, a sweep position or an event point.
struct Point {
    float flX;
    float flY;
};

// A vertex where a polyline ends or three meet, with the far ends of the polylines found from it.
struct ChainRecord {
    float flX;
    float flY;
    float aflEnds[3][2];
    int32_t nEnds;
};

// The first word of a free record holds the address of the next free record.
struct FreeList {
    void* pHead;
    int32_t nRecordSize;
};

// The head of one chunk of record memory; the chunk's records follow it.
struct BlockListNode {
    void* pBlock;
    BlockListNode* pNext;
};

inline constexpr uint8_t kLeftSide = 0;
inline constexpr uint8_t kRightSide = 1;
inline constexpr float kEmptyLink = -1.0f;
inline constexpr int32_t kVertexTableStep = 4000;
inline constexpr size_t kNotQueued = ~size_t(0);

// Marks a half-edge that has left the beach line while a bucket may still hold it.
inline EdgeRecord* const kRemovedEdge = reinterpret_cast<EdgeRecord*>(intptr_t(-2));

}  // namespace zor::voronoi
