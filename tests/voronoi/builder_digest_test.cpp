// The builder's outputs pinned bit for bit over a few thousand generated site sets: random floats,
// whole pixels, clusters, grids and other cocircular sets, collinear sets, duplicates, two or three
// sites, coordinates that are not numbers, and several boxes. Each set yields two 64-bit FNV-1a
// digests: one of the segment list as the effects see it (order and float bits), and one of every
// output with all of them switched on (segments, vertex numbering, links, end points, chains and
// the Delaunay list). The table was recorded from the builder before its search structures and
// memory were reworked, so any change that moves a bit anywhere shows up here.
//
// To record the table again (only when the outputs are meant to change):
//   ZOR_RECORD_BUILDER_DIGESTS=tests/voronoi/builder_digests.inc
//     build/tests/voronoi/voronoi_builder_tests --gtest_filter='BuilderDigests.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/voronoi/builder_test_support.h"

namespace zor::voronoi::test {
namespace {

struct Digests {
    uint64_t segments;
    uint64_t everything;
};

const Digests kRecorded[] = {
#include "tests/voronoi/builder_digests.inc"
};

// ---- Deterministic site sets.

// splitmix64: the same numbers on every platform and library.
struct Rng {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return uint32_t(next() % n); }
    // Uniform in [0, 1) with 24 bits, exact in float.
    float unit() { return float(next() >> 40) * (1.0f / 16777216.0f); }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

struct Box {
    float x0, x1, y0, y1;
};

struct SiteSet {
    std::vector<float> x, y;
    Box box;
    void add(float px, float py) {
        x.push_back(px);
        y.push_back(py);
    }
};

enum Kind : uint32_t {
    kRandomFloats,
    kWholePixels,
    kScanOrderPixels,
    kClusters,
    kSquareGrid,
    kRegularPolygons,
    kConcentricRings,
    kCollinear,
    kDuplicates,
    kTwoOrThree,
    kNotANumber,
    kBoxes,
    kKindCount
};

const char* const kKindNames[kKindCount] = {"random floats", "whole pixels", "pixels in scan order", "clusters",
                                            "square grid", "regular polygons", "concentric rings", "collinear",
                                            "duplicates", "two or three", "not a number", "boxes"};

// Site counts spread from a handful to a few thousand, most of them small.
uint32_t siteCount(Rng& rng) {
    const uint32_t tier = rng.below(16);
    if (tier < 8) return 4 + rng.below(60);
    if (tier < 14) return 64 + rng.below(700);
    return 800 + rng.below(3200);
}

Box frameBox(Rng& rng) {
    const float w = float(16 + rng.below(1904)), h = float(16 + rng.below(1064));
    return Box{0.0f, w - 1.0f, 0.0f, h - 1.0f};
}

void addRandomFloats(SiteSet& s, Rng& rng, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        s.add(s.box.x0 + (s.box.x1 - s.box.x0) * rng.unit(), s.box.y0 + (s.box.y1 - s.box.y0) * rng.unit());
}

void addWholePixels(SiteSet& s, Rng& rng, uint32_t n) {
    const uint32_t w = uint32_t(s.box.x1) + 1, h = uint32_t(s.box.y1) + 1;
    for (uint32_t i = 0; i < n; ++i) s.add(float(rng.below(w)), float(rng.below(h)));
}

// Pixels picked row by row as the effects' scans pick them: distinct, already in sweep order.
void addScanOrderPixels(SiteSet& s, Rng& rng, uint32_t n) {
    const uint32_t w = uint32_t(s.box.x1) + 1, h = uint32_t(s.box.y1) + 1;
    const uint64_t pixels = uint64_t(w) * h;
    const uint64_t gap = std::max<uint64_t>(1, pixels / n);
    for (uint64_t p = rng.below(uint32_t(gap)); p < pixels; p += 1 + rng.next() % (2 * gap))
        s.add(float(p % w), float(p / w));
}

void addClusters(SiteSet& s, Rng& rng, uint32_t n) {
    const uint32_t clusters = 1 + rng.below(6);
    const bool pixels = rng.below(2) == 0;
    const float w = s.box.x1 - s.box.x0, h = s.box.y1 - s.box.y0;
    for (uint32_t c = 0; c < clusters; ++c) {
        const float cx = rng.between(s.box.x0, s.box.x1), cy = rng.between(s.box.y0, s.box.y1);
        const float spread = (0.002f + 0.05f * rng.unit()) * (w + h);
        for (uint32_t i = 0; i < n / clusters; ++i) {
            // A sum of three uniforms: a rough bell.
            const float dx = (rng.unit() + rng.unit() + rng.unit() - 1.5f) * spread;
            const float dy = (rng.unit() + rng.unit() + rng.unit() - 1.5f) * spread;
            float x = cx + dx, y = cy + dy;
            if (pixels) {
                x = std::floor(x);
                y = std::floor(y);
            }
            s.add(x, y);
        }
    }
}

void addSquareGrid(SiteSet& s, Rng& rng) {
    const uint32_t cols = 2 + rng.below(40), rows = 2 + rng.below(30);
    const float step = float(1 + rng.below(40)) * (rng.below(3) == 0 ? 0.5f : 1.0f);
    const float ox = float(rng.below(20)), oy = float(rng.below(20));
    const bool rotated = rng.below(4) == 0;  // a diamond lattice: every cell is cocircular too
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < cols; ++i) {
            const float u = float(i) * step, v = float(j) * step;
            if (rotated) s.add(ox + u + v, oy + u - v + float(rows) * step);
            else s.add(ox + u, oy + v);
        }
    s.box = Box{0.0f, ox + float(cols + rows) * step * 2.0f, 0.0f, oy + float(cols + rows) * step * 2.0f};
}

void addRegularPolygons(SiteSet& s, Rng& rng) {
    const uint32_t polygons = 1 + rng.below(4);
    for (uint32_t p = 0; p < polygons; ++p) {
        const uint32_t corners = 3 + rng.below(30);
        const float cx = rng.between(100.0f, 500.0f), cy = rng.between(100.0f, 400.0f);
        const float r = rng.between(5.0f, 90.0f);
        const bool rounded = rng.below(2) == 0;
        for (uint32_t k = 0; k < corners; ++k) {
            const double a = 6.283185307179586 * double(k) / double(corners);
            float x = float(double(cx) + double(r) * std::cos(a)), y = float(double(cy) + double(r) * std::sin(a));
            if (rounded) {
                x = std::round(x);
                y = std::round(y);
            }
            s.add(x, y);
        }
        if (rng.below(2) == 0) s.add(rounded ? std::round(cx) : cx, rounded ? std::round(cy) : cy);
    }
    s.box = Box{0.0f, 639.0f, 0.0f, 479.0f};
}

// Integer points on circles x^2 + y^2 = 25, 50, 65, 85, 325 (several lattice points each), around
// a few centres: exactly cocircular sets of whole pixels.
void addConcentricRings(SiteSet& s, Rng& rng) {
    const int radiiSquared[] = {25, 50, 65, 85, 325, 425, 1105};
    const uint32_t centres = 1 + rng.below(3);
    for (uint32_t c = 0; c < centres; ++c) {
        const int cx = 40 + int(rng.below(200)), cy = 40 + int(rng.below(150));
        const int r2 = radiiSquared[rng.below(7)];
        const int r = int(std::sqrt(double(r2))) + 1;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy == r2) s.add(float(cx + dx), float(cy + dy));
    }
    s.box = Box{0.0f, 319.0f, 0.0f, 239.0f};
}

void addCollinear(SiteSet& s, Rng& rng, uint32_t n) {
    n = 2 + n % 300;
    const uint32_t direction = rng.below(5);
    const float x = rng.between(s.box.x0, s.box.x1), y = rng.between(s.box.y0, s.box.y1);
    for (uint32_t i = 0; i < n; ++i) {
        const float t = direction == 4 ? rng.unit() : float(rng.below(n * 2)) / float(n * 2);
        switch (direction) {
            case 0: s.add(s.box.x0 + t * (s.box.x1 - s.box.x0), std::floor(y)); break;   // a row
            case 1: s.add(std::floor(x), s.box.y0 + t * (s.box.y1 - s.box.y0)); break;   // a column
            case 2: s.add(std::floor(t * 100.0f), std::floor(t * 100.0f)); break;        // the diagonal
            case 3: s.add(std::floor(t * 300.0f), std::floor(t * 100.0f)); break;        // slope 1/3
            default: s.add(x + t * 50.0f, y + t * 37.0f); break;                          // any slope
        }
    }
}

void addDuplicates(SiteSet& s, Rng& rng, uint32_t n) {
    const uint32_t distinct = 1 + rng.below(std::max<uint32_t>(2, n / 3));
    std::vector<float> px(distinct), py(distinct);
    for (uint32_t i = 0; i < distinct; ++i) {
        px[i] = std::floor(rng.between(s.box.x0, s.box.x1));
        py[i] = std::floor(rng.between(s.box.y0, s.box.y1));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t k = rng.below(distinct);
        s.add(px[k], py[k]);
    }
}

void addTwoOrThree(SiteSet& s, Rng& rng) {
    const uint32_t n = 2 + rng.below(2);
    const bool pixels = rng.below(2) == 0;
    for (uint32_t i = 0; i < n; ++i) {
        const float x = rng.between(s.box.x0 - 10.0f, s.box.x1 + 10.0f),
                    y = rng.between(s.box.y0 - 10.0f, s.box.y1 + 10.0f);
        s.add(pixels ? std::floor(x) : x, pixels ? std::floor(y) : y);
    }
    if (rng.below(4) == 0) s.x.back() = s.x.front();  // one above the other
    if (rng.below(4) == 0) s.y.back() = s.y.front();  // side by side
}

void addNotANumber(SiteSet& s, Rng& rng, uint32_t n) {
    addWholePixels(s, rng, n);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 1e-40f, 3.4e38f, -0.0f};
    const uint32_t changes = 1 + rng.below(1 + n / 8);
    for (uint32_t i = 0; i < changes; ++i) {
        const uint32_t k = rng.below(uint32_t(s.x.size()));
        float& target = rng.below(2) == 0 ? s.x[k] : s.y[k];
        target = odd[rng.below(8)];
    }
}

// Sites of any kind against boxes the effects never pass: centred on 0, corners swapped, narrower
// than the sites, flat.
void chooseOddBox(SiteSet& s, Rng& rng) {
    const float w = s.box.x1 + 1.0f, h = s.box.y1 + 1.0f;
    switch (rng.below(5)) {
        case 0: s.box = Box{w * 0.5f, w * -0.5f, h * -0.5f, h * 0.5f}; break;
        case 1: s.box = Box{s.box.x1, s.box.x0, s.box.y1, s.box.y0}; break;
        case 2: s.box = Box{w * 0.25f, w * 0.75f, h * 0.3f, h * 0.6f}; break;
        case 3: s.box = Box{w * 0.5f, w * 0.5f, 0.0f, h}; break;
        default: s.box = Box{-1e6f, 1e6f, -1e6f, 1e6f}; break;
    }
}

SiteSet makeSiteSet(uint32_t index) {
    Rng rng{0x5EEDull * 1000003ull + index};
    SiteSet s;
    s.box = frameBox(rng);
    const uint32_t n = siteCount(rng);
    switch (Kind(index % kKindCount)) {
        case kRandomFloats: addRandomFloats(s, rng, n); break;
        case kWholePixels: addWholePixels(s, rng, n); break;
        case kScanOrderPixels: addScanOrderPixels(s, rng, n); break;
        case kClusters: addClusters(s, rng, n); break;
        case kSquareGrid: addSquareGrid(s, rng); break;
        case kRegularPolygons: addRegularPolygons(s, rng); break;
        case kConcentricRings: addConcentricRings(s, rng); break;
        case kCollinear: addCollinear(s, rng, n); break;
        case kDuplicates: addDuplicates(s, rng, n); break;
        case kTwoOrThree: addTwoOrThree(s, rng); break;
        case kNotANumber: addNotANumber(s, rng, n); break;
        case kBoxes:
            if (rng.below(2) == 0) addWholePixels(s, rng, n);
            else addClusters(s, rng, n);
            chooseOddBox(s, rng);
            break;
        default: break;
    }
    return s;
}

// A few large sets, where the vertex tables grow several times and the search structures are deep.
SiteSet makeLargeSiteSet(uint32_t index) {
    Rng rng{0x1A4Eull + index};
    SiteSet s;
    s.box = Box{0.0f, 1919.0f, 0.0f, 1079.0f};
    const uint32_t n = 20000 + 10000 * index;
    switch (index % 4) {
        case 0: addWholePixels(s, rng, n); break;
        case 1: addScanOrderPixels(s, rng, n); break;
        case 2: addClusters(s, rng, n); break;
        default: addRandomFloats(s, rng, n); break;
    }
    return s;
}

constexpr uint32_t kSiteSets = 2400;
constexpr uint32_t kLargeSiteSets = 4;

// ---- Digests.

struct Fnv1a {
    uint64_t hash = 0xCBF29CE484222325ull;
    void bytes(const void* data, size_t count) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * 0x100000001B3ull;
    }
    void word(uint32_t value) { bytes(&value, sizeof value); }
    // The float's bits; every value that is not a number counts as one, since its payload is the
    // processor's business.
    void number(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        word(value != value ? 0x7FC00000u : bits);
    }
};

void digestSegmentList(Fnv1a& d, const SegmentNode* head) {
    uint32_t count = 0;
    for (const SegmentNode* node = head; node != nullptr; node = node->pNext, ++count) {
        d.number(node->flX1);
        d.number(node->flY1);
        d.number(node->flX2);
        d.number(node->flY2);
    }
    d.word(count);
}

uint64_t digestSegments(VoronoiBuilder& builder) {
    Fnv1a d;
    std::vector<Segment> segments = walkSegments(builder);
    for (const Segment& s : segments)
        for (float v : s) d.number(v);
    d.word(uint32_t(segments.size()));
    return d.hash;
}

uint64_t digestEverything(VoronoiBuilder& builder) {
    Fnv1a d;
    d.word(uint32_t(digestSegments(builder)));
    d.word(uint32_t(digestSegments(builder) >> 32));
    d.word(uint32_t(builder.nVertices));
    d.word(uint32_t(builder.nVertexLinkCapacity));
    for (int32_t n = 0; n < builder.nVertexLinkCapacity; ++n) {
        const VertexLinkRecord& r = builder.pVertexLinks[n];
        for (float link : r.aflLink) d.number(link);
        d.word(uint32_t(r.nLinks));
    }
    d.word(uint32_t(builder.nEndPoints));
    for (int32_t i = 0; i < builder.nEndPoints; ++i) {
        d.number(builder.pEndPoints[i].flX);
        d.number(builder.pEndPoints[i].flY);
    }
    d.word(uint32_t(builder.nChains));
    for (int32_t n = 0; n < builder.nChains; ++n) {
        const ChainRecord& c = builder.pChains[n];
        d.number(c.flX);
        d.number(c.flY);
        for (const auto& end : c.aflEnds) {
            d.number(end[0]);
            d.number(end[1]);
        }
        d.word(uint32_t(c.nEnds));
    }
    digestSegmentList(d, builder.pDelaunaySegments);
    return d.hash;
}

// The builder as the effects use it: only the segment list.
void generateSet(VoronoiBuilder& builder, const SiteSet& s) {
    builder.generate(s.x.data(), s.y.data(), int32_t(s.x.size()), s.box.x0, s.box.x1, s.box.y0, s.box.y1, 0.0f, 1);
}

void requestEveryOutput(VoronoiBuilder& builder) {
    builder.setDelaunayOn();
    builder.setVertexOutputOn();
}

struct Recorder {
    // One builder of each kind for the whole run, as an effect keeps one across frames.
    VoronoiBuilder plain;
    VoronoiBuilder full;
    Recorder() { requestEveryOutput(full); }
    Digests digest(const SiteSet& s, uint32_t index) {
        // Now and then a reset first, as the effects used to call it before every generate.
        if (index % 5 == 0) plain.reset();
        generateSet(plain, s);
        generateSet(full, s);
        return Digests{digestSegments(plain), digestEverything(full)};
    }
};

std::vector<Digests> digestAllSets() {
    Recorder recorder;
    std::vector<Digests> digests;
    for (uint32_t i = 0; i < kSiteSets; ++i) digests.push_back(recorder.digest(makeSiteSet(i), i));
    for (uint32_t i = 0; i < kLargeSiteSets; ++i) digests.push_back(recorder.digest(makeLargeSiteSet(i), i));
    return digests;
}

std::string setName(size_t index) {
    if (index >= kSiteSets) return "large set " + std::to_string(index - kSiteSets);
    return "set " + std::to_string(index) + " (" + kKindNames[index % kKindCount] + ")";
}

TEST(BuilderDigests, EveryRecordedSetGivesTheSameOutputs) {
    const std::vector<Digests> digests = digestAllSets();
    if (const char* path = std::getenv("ZOR_RECORD_BUILDER_DIGESTS")) {
        FILE* out = std::fopen(path, "w");
        ASSERT_NE(out, nullptr) << path;
        std::fprintf(out,
                     "// Generated by builder_digest_test.cpp (ZOR_RECORD_BUILDER_DIGESTS): {segments, everything}.\n");
        for (const Digests& d : digests)
            std::fprintf(out, "{0x%016llxull, 0x%016llxull},\n", (unsigned long long)d.segments,
                         (unsigned long long)d.everything);
        std::fclose(out);
        GTEST_SKIP() << "recorded " << digests.size() << " digests to " << path;
    }
    ASSERT_EQ(digests.size(), std::size(kRecorded));
    int mismatches = 0;
    for (size_t i = 0; i < digests.size(); ++i) {
        const bool segmentsDiffer = digests[i].segments != kRecorded[i].segments;
        const bool outputsDiffer = digests[i].everything != kRecorded[i].everything;
        if ((segmentsDiffer || outputsDiffer) && ++mismatches <= 20) {
            ADD_FAILURE() << setName(i) << ": " << (segmentsDiffer ? "segments differ" : "segments agree")
                          << (outputsDiffer ? ", other outputs differ" : "");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The generated sets reach what they are meant to: sets of every kind give segments, the large
// ones grow the vertex tables, and the odd coordinates are really there.
TEST(BuilderDigests, TheSetsCoverTheCasesTheyName) {
    size_t nanSets = 0, emptyOutputs = 0;
    VoronoiBuilder builder;
    for (uint32_t i = 0; i < kSiteSets; ++i) {
        const SiteSet s = makeSiteSet(i);
        if (i % kKindCount == kNotANumber) {
            for (size_t k = 0; k < s.x.size(); ++k) nanSets += !std::isfinite(s.x[k]) || !std::isfinite(s.y[k]);
        }
        if (i % 97 != 0) continue;
        generateSet(builder, s);
        emptyOutputs += walkSegments(builder).empty();
    }
    EXPECT_GT(nanSets, kSiteSets / kKindCount / 3);
    EXPECT_LT(emptyOutputs, 3u);
    requestEveryOutput(builder);
    generateSet(builder, makeLargeSiteSet(0));
    EXPECT_GT(builder.nVertexLinkCapacity, 8 * kVertexTableStep);
}

}  // namespace
}  // namespace zor::voronoi::test
