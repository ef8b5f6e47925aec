// Helpers for the Voronoi builder tests: a heap that counts and refuses blocks on demand, and
// readers of the builder's outputs.
#pragma once

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi::test {

// Every block the builder takes and gives back, and a rule that refuses blocks by size.
struct HeapLedger {
    long nLive = 0;
    long nTaken = 0;  // blocks taken or grown
    std::function<bool(size_t bytes)> refuse;
};
inline HeapLedger gLedger;

inline void* ledgerAllocate(size_t bytes) {
    if (gLedger.refuse && gLedger.refuse(bytes)) return nullptr;
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (block != nullptr) ++gLedger.nLive;
    if (block != nullptr) ++gLedger.nTaken;
    return block;
}
inline void* ledgerReallocate(void* block, size_t bytes) {
    if (gLedger.refuse && gLedger.refuse(bytes)) return nullptr;
    void* grown = std::realloc(block, bytes);
    if (grown != nullptr && block == nullptr) ++gLedger.nLive;
    if (grown != nullptr) ++gLedger.nTaken;
    return grown;
}
inline void ledgerRelease(void* block) {
    if (block == nullptr) return;
    --gLedger.nLive;
    std::free(block);
}
inline const BuilderHeap kLedgerHeap = {ledgerAllocate, ledgerReallocate, ledgerRelease};

// Clears the ledger for one test and leaves it clear.
struct LedgerScope {
    LedgerScope() { gLedger = HeapLedger{}; }
    ~LedgerScope() { gLedger = HeapLedger{}; }
};

// Refuses the n-th block (counting from 1) of the given size, and every later one of that size
// when `andLater` is set.
inline std::function<bool(size_t)> refuseNth(size_t size, int n, bool andLater = false) {
    auto seen = std::make_shared<int>(0);
    return [=](size_t bytes) {
        if (bytes != size) return false;
        ++*seen;
        return *seen == n || (andLater && *seen > n);
    };
}

using Segment = std::array<float, 4>;

inline std::vector<Segment> walkSegments(VoronoiBuilder& builder) {
    std::vector<Segment> segments;
    Segment s;
    builder.startSegmentWalk();
    while (builder.nextSegment(s[0], s[1], s[2], s[3])) segments.push_back(s);
    return segments;
}

struct Sites {
    std::vector<float> x, y;
    void add(float px, float py) {
        x.push_back(px);
        y.push_back(py);
    }
    int32_t count() const { return int32_t(x.size()); }
};

inline void generateIn(VoronoiBuilder& builder, const Sites& sites, float x0, float x1, float y0, float y1) {
    builder.generate(sites.x.data(), sites.y.data(), sites.count(), x0, x1, y0, y1, 0.0f, 1);
}

}  // namespace zor::voronoi::test
