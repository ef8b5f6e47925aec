// What the builder derives from the vertex links once the sweep has clipped every edge: the end
// points (vertices with one or three links) and the chain records, which give for each such vertex
// the far ends of the polylines of two-link vertices that start there. Vertex records are read
// through the address array, whose entries are only valid during the sweep. Built only when the
// vertex outputs are asked for; the tables and work lists stay for the next generate.
#include <cstring>

#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

namespace {

bool isChainEnd(const VertexLinkRecord& record) { return record.nLinks == 1 || record.nLinks == 3; }

}  // namespace

void VoronoiBuilder::collectEndPoints() {
    int32_t count = 0;
    for (int32_t n = 0; n < nVertexLinkCapacity; ++n) count += isChainEnd(pVertexLinks[n]);
    nEndPoints = 0;
    if (!reserveArray(pEndPoints, nEndPointsReserved, size_t(count))) return;
    int32_t appended = 0;
    for (int32_t n = 0; n < nVertexLinkCapacity; ++n) {
        if (!isChainEnd(pVertexLinks[n])) continue;
        if (n >= nVertexAddressCapacity || pVertexAddresses[n] == nullptr) continue;
        pEndPoints[appended++] = Point{pVertexAddresses[n]->flX, pVertexAddresses[n]->flY};
    }
    // Only a vertex whose address could not be stored is missing; the list holds what was found.
    nEndPoints = appended;
}

void VoronoiBuilder::buildChains() {
    nChains = 0;
    if (nVertexAddressCapacity == 0) return;

    const int32_t count =
        nVertexAddressCapacity > nVertexLinkCapacity ? nVertexAddressCapacity : nVertexLinkCapacity;
    if (!reserveArray(pChains, nChainsReserved, size_t(count))) return;
    nChains = count;
    // Records past the first number without a vertex carry no coordinates: zeros.
    std::memset(pChains, 0, size_t(count) * sizeof(ChainRecord));

    if (!reserveArray(pChainEnds, nChainEndsReserved, size_t(count))) return;
    if (!reserveArray(pChainJunctions, nChainJunctionsReserved, size_t(count))) return;
    int32_t* const ends = pChainEnds;
    int32_t* const junctions = pChainJunctions;
    std::memset(ends, 0, size_t(count) * sizeof(int32_t));
    std::memset(junctions, 0, size_t(count) * sizeof(int32_t));

    for (int32_t n = 0; n < nVertexAddressCapacity && pVertexAddresses[n] != nullptr; ++n) {
        pChains[n].flX = pVertexAddresses[n]->flX;
        pChains[n].flY = pVertexAddresses[n]->flY;
    }
    int32_t nEnds = 0;
    int32_t nJunctions = 0;
    for (int32_t n = 0; n < nVertexLinkCapacity; ++n) {
        if (pVertexLinks[n].nLinks == 1) ends[nEnds++] = n;
        else if (pVertexLinks[n].nLinks == 3) junctions[nJunctions++] = n;
    }

    // The far end's coordinates come from its vertex record; a number whose address could not be
    // stored falls back on its chain record.
    auto appendEnd = [&](int32_t owner, int32_t vertex) {
        ChainRecord& record = pChains[owner];
        if (record.nEnds >= 3) return;
        const bool hasRecord = vertex < nVertexAddressCapacity && pVertexAddresses[vertex] != nullptr;
        record.aflEnds[record.nEnds][0] = hasRecord ? pVertexAddresses[vertex]->flX : pChains[vertex].flX;
        record.aflEnds[record.nEnds][1] = hasRecord ? pVertexAddresses[vertex]->flY : pChains[vertex].flY;
        ++record.nEnds;
    };
    auto clearSlotHolding = [](VertexLinkRecord& record, int32_t value) {
        for (float& slot : record.aflLink) {
            if (slot == float(value)) {
                slot = kEmptyLink;
                return;
            }
        }
    };

    // Ends pass: follow each polyline from an end that has not been reached from its other end.
    // Every step passes a two-link vertex and turns it into a one-link one, so no walk is longer
    // than the table.
    for (int32_t e = 0; e < nEnds; ++e) {
        const int32_t i = ends[e];
        if (pVertexLinks[i].nLinks != 1) continue;
        int32_t next = static_cast<int32_t>(pVertexLinks[i].aflLink[0]);
        pVertexLinks[i].nLinks = 0;
        int32_t prev = i;
        for (int32_t steps = 0; next >= 0 && next < nVertexLinkCapacity && steps <= nVertexLinkCapacity;
             ++steps) {
            VertexLinkRecord& record = pVertexLinks[next];
            if (record.nLinks != 2) {
                appendEnd(i, next);
                if (record.nLinks == 1) {
                    record.nLinks = 0;
                    record.aflLink[0] = kEmptyLink;
                } else if (record.nLinks == 3) {
                    clearSlotHolding(record, prev);
                }
                break;
            }
            if (record.aflLink[0] == float(prev)) {
                record.aflLink[0] = record.aflLink[1];
                record.aflLink[1] = kEmptyLink;
                record.nLinks = 1;
            } else if (record.aflLink[1] == float(prev)) {
                record.aflLink[1] = kEmptyLink;
                record.nLinks = 1;
            }
            prev = next;
            next = static_cast<int32_t>(record.aflLink[0]);
        }
    }

    // Junctions pass: the polylines between junctions, and those whose end was already taken.
    for (int32_t k = 0; k < nJunctions; ++k) {
        const int32_t j = junctions[k];
        int32_t slots[3];
        for (int s = 0; s < 3; ++s) slots[s] = static_cast<int32_t>(pVertexLinks[j].aflLink[s]);
        for (int s = 0; s < 3; ++s) {
            if (slots[s] < 0) continue;
            int32_t next = slots[s];
            int32_t prev = j;
            while (next < nVertexLinkCapacity) {
                VertexLinkRecord& record = pVertexLinks[next];
                if (record.nLinks == 2) {
                    if (record.aflLink[0] == float(prev)) {
                        record.aflLink[0] = kEmptyLink;
                        prev = next;
                        next = static_cast<int32_t>(record.aflLink[1]);
                    } else if (record.aflLink[1] == float(prev)) {
                        record.aflLink[1] = kEmptyLink;
                        prev = next;
                        next = static_cast<int32_t>(record.aflLink[0]);
                    } else {
                        appendEnd(j, next);
                        break;
                    }
                    if (next < 0) break;
                } else {
                    appendEnd(j, next);
                    if (record.nLinks == 3) clearSlotHolding(record, prev);
                    break;
                }
            }
        }
    }

}

}  // namespace zor::voronoi
