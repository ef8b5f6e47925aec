// The gated site scans: gate, luminance tests, the running index and its wrap, the capacity stop.
#include <gtest/gtest.h>

#include <vector>

#include "effects/luma.h"
#include "effects/voronoi/site_scan.h"
#include "tests/support/thread_limit.h"

namespace zor::voronoi {
namespace {

// Owns a tightly packed frame of width * height * bpp bytes with no row padding, so at() finds
// pixel (x, y) at byte (y * width + x) * bpp; grey() writes bytes 0 to 2 only and leaves byte 3 of
// a 4-byte frame at its fill.
struct Frame {
    uint32_t width, height, bpp;
    std::vector<uint8_t> bytes;
    Frame(uint32_t w, uint32_t h, uint32_t b, uint8_t fill = 0)
        : width(w), height(h), bpp(b), bytes(size_t(w) * h * b, fill) {}
    ImageView view() { return ImageView{bytes.data(), width, height, bpp}; }
    uint8_t* at(uint32_t x, uint32_t y) { return bytes.data() + (size_t(y) * width + x) * bpp; }
    void grey(uint32_t x, uint32_t y, uint8_t v) { at(x, y)[0] = at(x, y)[1] = at(x, y)[2] = v; }
};

// Output arrays for one scan, prefilled with -1 so a test can see which slots a scan never wrote;
// n is set from the scan's return, and list() pairs up the first n coordinates.
struct Sites {
    std::vector<float> x, y;
    size_t n = 0;
    explicit Sites(size_t capacity) : x(capacity, -1.0f), y(capacity, -1.0f) {}
    std::vector<std::pair<float, float>> list() const {
        std::vector<std::pair<float, float>> out;
        for (size_t i = 0; i < n; ++i) out.push_back({x[i], y[i]});
        return out;
    }
};

using Points = std::vector<std::pair<float, float>>;

// The single-channel cases pin each weight on its own: byte 0 alone gives 29, byte 1 alone 149,
// and byte 2 alone 76.
TEST(SiteScan, BandLuminanceWeighsByte2MostAndLosesAtMostOneOnGrey) {
    struct Case {
        uint8_t b0, b1, b2;
        int32_t expected;
    } cases[] = {
        {1, 1, 1, 0},     {128, 128, 128, 127}, {255, 255, 255, 255}, {0, 0, 0, 0},
        {0, 0, 255, 76},  {255, 0, 0, 29},      {0, 255, 0, 149},     {10, 20, 30, 21},
    };
    for (const Case& c : cases) {
        const uint8_t p[3] = {c.b0, c.b1, c.b2};
        EXPECT_EQ(bandLuma(p), c.expected) << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
    }
    // Every grey level is checked, not only the listed ones: grey v must come out as v or v - 1.
    for (int v = 0; v < 256; ++v) {
        const uint8_t p[3] = {uint8_t(v), uint8_t(v), uint8_t(v)};
        EXPECT_TRUE(bandLuma(p) == v || bandLuma(p) == v - 1) << v;
    }
}

TEST(SiteScan, ThresholdValueIsLumaOrAlphaWeightedLuma) {
    struct Case {
        uint8_t pixel[4];
        bool alphaWeighted;
        uint32_t expected;
    } cases[] = {
        {{255, 255, 255, 0}, false, 254},  // white: 29 + 149 + 76 with the per-product shifts
        {{255, 255, 255, 0}, true, 0},     // fully transparent
        {{10, 10, 10, 1}, true, 16},       // luma 2 + 5 + 1, doubled
        {{4, 0, 0, 1}, true, 2},           // luma 1: the smallest non-zero value reachable
        {{0, 0, 2, 1}, true, 0},           // luma 0 whatever the alpha
        {{100, 100, 100, 200}, true, 255}, // saturates
    };
    // In the alpha-weighted cases, alpha 0 gives 0, luma 8 at alpha 1 gives 16, luma 1 at alpha 1
    // gives 2, luma 0 gives 0 at any alpha, and large products stop at 255.
    for (const Case& c : cases) EXPECT_EQ(thresholdValue(c.pixel, c.alphaWeighted), c.expected);
}

TEST(SiteScan, ThresholdScanTakesGatedPixelsBrighterThanTheThresholdInRowOrder) {
    Frame f(4, 3, 4, 0);
    f.grey(1, 0, 200);
    f.grey(3, 0, 200);
    f.grey(0, 2, 40);  // luma 39: not above 40
    f.grey(2, 2, 80);
    f.grey(2, 1, 200);
    std::vector<uint8_t> table(kThresholdTableSize, 10);
    // Pixel (x, y) reads entry start + y * 4 + x; only pixel (2, 1) (entry 8) passes a gate of 3.
    table[2 + 6] = 3;
    // The fields are the start index into the table, the gate, the luminance threshold and alpha
    // weighting. A pixel passes when its table entry is below the gate, so with every entry at 10
    // and a gate of 4, only entry 8, holding 3, lets its pixel through.
    ThresholdScan scan{2, 4, 40, false};
    Sites s(16);
    s.n = scanThresholdSites(f.view(), table.data(), scan, s.x.data(), s.y.data(), 15);
    EXPECT_EQ(s.list(), (Points{{2, 1}}));
    // A gate of 3 does not pass the entry holding 3, so the gate comparison is strict.
    scan.nGate = 3;
    s.n = scanThresholdSites(f.view(), table.data(), scan, s.x.data(), s.y.data(), 15);
    EXPECT_EQ(s.list(), Points{});
    // A gate of 11 passes every entry and leaves luminance alone to choose. The four pixels above
    // 40 come out in row order, and (0, 2) at luma 39 stays out.
    scan.nGate = 11;
    s.n = scanThresholdSites(f.view(), table.data(), scan, s.x.data(), s.y.data(), 15);
    EXPECT_EQ(s.list(), (Points{{1, 0}, {3, 0}, {2, 1}, {2, 2}}));
}

TEST(SiteScan, GateZeroThresholdMaxAndBlackFramesTakeNoSite) {
    Frame white(3, 3, 3, 255), black(3, 3, 3, 0);
    std::vector<uint8_t> table(kThresholdTableSize, 0);
    Sites s(16);
    struct Case {
        Frame* frame;
        uint32_t gate, threshold;
    } cases[] = {{&white, 0, 0}, {&white, 14, 255}, {&black, 14, 0}};
    // Each case takes nothing. Gate 0 passes no entry, even on white; threshold 255 is above
    // white's value of 254; and black's value of 0 is not above threshold 0.
    for (const Case& c : cases) {
        ThresholdScan scan{0, c.gate, c.threshold, false};
        EXPECT_EQ(scanThresholdSites(c.frame->view(), table.data(), scan, s.x.data(), s.y.data(), 15), 0u);
    }
    // Gate 1 passes every entry of an all-zero table, and threshold 253 is just under white's 254,
    // so all nine pixels of the 3 by 3 frame are taken.
    ThresholdScan open{0, 1, 253, false};
    EXPECT_EQ(scanThresholdSites(white.view(), table.data(), open, s.x.data(), s.y.data(), 15), 9u);
}

TEST(SiteScan, RunningIndexWrapsAtTheEndOfEachTable) {
    Frame f(5, 1, 3, 255);
    // Start three entries before the end: pixels read entries end-3, end-2, end-1, 0, 1.
    std::vector<uint8_t> big(kThresholdTableSize, 200), small(kBandTableSize, 200);
    big[kThresholdTableSize - 2] = 0;
    big[1] = 0;
    small[kBandTableSize - 3] = 0;
    small[0] = 0;
    Sites s(8);
    // Starting at size - 3, the five pixels read entries size - 3, size - 2, size - 1, 0 and 1.
    // The zeros at size - 2 and 1 are the only entries under gate 1, so only pixels 1 and 4 are
    // taken.
    ThresholdScan t{uint32_t(kThresholdTableSize - 3), 1, 0, false};
    s.n = scanThresholdSites(f.view(), big.data(), t, s.x.data(), s.y.data(), 7);
    EXPECT_EQ(s.list(), (Points{{1, 0}, {4, 0}}));
    // The band scan wraps at its own table size. The zeros at size - 3 and 0 fall on pixels 0 and
    // 3, and white's band luma of 255 lies inside centre 255 plus or minus 2.
    BandScan b{uint32_t(kBandTableSize - 3), 1, 255, 2};
    s.n = scanBandTargets(f.view(), small.data(), b, s.x.data(), s.y.data(), 7);
    EXPECT_EQ(s.list(), (Points{{0, 0}, {3, 0}}));
}

TEST(SiteScan, RunningIndexContinuesAcrossRows) {
    Frame f(3, 2, 4, 255);
    std::vector<uint8_t> table(kThresholdTableSize, 200);
    // The index is start + y * width + x, with no restart per row: pixel (1, 1) of a 3-wide frame
    // reads 5 + 3 + 1 = 9.
    table[5 + 4] = 0;  // row 1, column 1 from start 5
    ThresholdScan scan{5, 1, 0, false};
    Sites s(4);
    s.n = scanThresholdSites(f.view(), table.data(), scan, s.x.data(), s.y.data(), 3);
    EXPECT_EQ(s.list(), (Points{{1, 1}}));
}

TEST(SiteScan, ScanStopsAtTheLimitAndLeavesTheRestUntouched) {
    Frame f(4, 4, 3, 255);
    std::vector<uint8_t> table(kBandTableSize, 0);
    Sites s(16);
    BandScan b{0, 1, 255, 1};
    // Every pixel qualifies here, so a limit of 5 yields the four pixels of row 0 and the first
    // pixel of row 1, and slot 5 keeps its -1.
    s.n = scanBandTargets(f.view(), table.data(), b, s.x.data(), s.y.data(), 5);
    EXPECT_EQ(s.list(), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}));
    EXPECT_EQ(s.x[5], -1.0f);
    EXPECT_EQ(scanBandTargets(f.view(), table.data(), b, s.x.data(), s.y.data(), 0), 0u);
}

// Frames large enough to be scanned in blocks of rows on several threads give the sites of one pass
// on one thread, in order, also when the limit falls inside a block or exactly at its end.
TEST(SiteScan, BlocksOfRowsOnManyThreadsGiveTheSitesOfOnePass) {
    const uint32_t w = 331, h = 203;
    Frame f(w, h, 4);
    uint32_t noise = 7;
    for (uint8_t& byte : f.bytes) byte = uint8_t((noise = noise * 1664525u + 1013904223u) >> 24);
    std::vector<uint8_t> table(kThresholdTableSize), bandTable(kBandTableSize);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t((i * 2654435761u) >> 13);
    for (size_t i = 0; i < bandTable.size(); ++i) bandTable[i] = uint8_t((i * 40503u) >> 7);
    const ThresholdScan threshold{123, 60, 100, false};
    const BandScan band{77, 90, 128, 40};
    // Runs one scan under a thread cap and returns the sites together with x[n], the slot just
    // past the last site. A capacity of w * h + 1 keeps that slot in range even when every pixel
    // is taken, so both runs must also agree on that slot.
    auto scan = [&](bool byBand, size_t threads, size_t limit) {
        test::ThreadLimit cap{threads};
        Sites s(size_t(w) * h + 1);
        s.n = byBand ? scanBandTargets(f.view(), bandTable.data(), band, s.x.data(), s.y.data(), limit)
                     : scanThresholdSites(f.view(), table.data(), threshold, s.x.data(), s.y.data(), limit);
        return std::make_pair(s.list(), s.x[s.n]);
    };
    for (bool byBand : {false, true}) {
        const size_t all = scan(byBand, 1, size_t(w) * h).first.size();
        ASSERT_GT(all, 1000u);
        // The limits cover one site, a middle count, one short of all, exactly all and more than
        // all. The one-thread count must be min(limit, all), and the run with a cap of 0 must
        // match it in sites and trailing slot.
        for (size_t limit : {size_t(1), size_t(517), all - 1, all, all + 5}) {
            const auto one = scan(byBand, 1, limit);
            EXPECT_EQ(one.first.size(), std::min(limit, all));
            EXPECT_EQ(scan(byBand, 0, limit), one) << (byBand ? "band" : "threshold") << " limit " << limit;
        }
    }
}

TEST(SiteScan, BandTakesLuminanceStrictlyInsideCentrePlusMinusHalfWidth) {
    // Grey pixels 0..255 on one row: band luma of grey v is v or v - 1.
    Frame f(256, 1, 3);
    for (uint32_t v = 0; v < 256; ++v) f.grey(v, 0, uint8_t(v));
    std::vector<uint8_t> table(kBandTableSize, 0);
    std::vector<float> xs(256), ys(256);
    struct Case {
        int32_t centre, halfWidth;
        int32_t lowLuma, highLuma;  // the band's inclusive luminance range
    } cases[] = {{153, 54, 100, 206}, {0, 252, 0, 251}, {255, 5, 251, 255}, {128, 1, 128, 128}};
    // The inclusive ranges follow from strict bounds. Centre 153 with half-width 54 excludes 99
    // and 207, leaving 100 to 206; centre 128 with half-width 1 leaves only 128.
    for (const Case& c : cases) {
        BandScan b{0, 1, c.centre, c.halfWidth};
        const size_t n = scanBandTargets(f.view(), table.data(), b, xs.data(), ys.data(), 255);
        for (size_t i = 0; i < n; ++i) {
            const int32_t l = bandLuma(f.at(uint32_t(xs[i]), 0));
            EXPECT_GE(l, c.lowLuma);
            EXPECT_LE(l, c.highLuma);
        }
        size_t inside = 0;
        for (uint32_t v = 0; v < 256; ++v) {
            const int32_t l = bandLuma(f.at(v, 0));
            inside += (l >= c.lowLuma && l <= c.highLuma) ? 1 : 0;
        }
        // Besides checking that every taken pixel is in range, the count must equal the number of
        // in-range pixels, capped at the limit of 255, so no qualifying pixel is skipped.
        EXPECT_EQ(n, std::min<size_t>(inside, 255)) << c.centre << "+-" << c.halfWidth;
    }
}

}  // namespace
}  // namespace zor::voronoi
