#include "effects/voronoi/site_scan.h"

#include <algorithm>

#include "effects/luma.h"

namespace zor::voronoi {
namespace {

// The scan shared by both effects; `accept` tests a candidate pixel. tableSize is a power of two.
template <class Accept>
size_t scanGatedPixels(const ImageView& in, const uint8_t* table, size_t tableSize, uint32_t start,
                       uint32_t gate, float* xs, float* ys, size_t limit, Accept accept) {
    size_t n = 0;
    if (limit == 0 || gate == 0) return 0;  // no table entry lies below a gate of 0
    const size_t mask = tableSize - 1;
    const uint32_t b = in.nBytesPerPixel;
    size_t k = start & mask;
    for (uint32_t y = 0; y < in.nHeight; ++y) {
        const uint8_t* row = in.row(y);
        for (uint32_t x = 0; x < in.nWidth; ++x, k = (k + 1) & mask) {
            if (table[k] >= gate) continue;
            if (!accept(row + size_t(x) * b)) continue;
            xs[n] = static_cast<float>(x);
            ys[n] = static_cast<float>(y);
            if (++n == limit) return n;
        }
    }
    return n;
}

}  // namespace

int32_t bandLuma(const uint8_t* pixel) {
    const double l = (0.299 * pixel[2] + 0.587 * pixel[1]) + 0.114 * pixel[0];
    return std::clamp(static_cast<int32_t>(l), 0, 255);
}

uint32_t thresholdValue(const uint8_t* pixel, bool alphaWeighted) {
    const uint32_t luma = computeLuma(pixel);
    return alphaWeighted ? std::min(255u, 2u * pixel[3] * luma) : luma;
}

size_t scanThresholdSites(const ImageView& in, const uint8_t* table, const ThresholdScan& scan, float* xs,
                          float* ys, size_t limit) {
    const uint32_t threshold = scan.nThreshold;
    if (scan.fAlphaWeighted) {
        return scanGatedPixels(in, table, kThresholdTableSize, scan.nStart, scan.nGate, xs, ys, limit,
                               [threshold](const uint8_t* p) { return thresholdValue(p, true) > threshold; });
    }
    return scanGatedPixels(in, table, kThresholdTableSize, scan.nStart, scan.nGate, xs, ys, limit,
                           [threshold](const uint8_t* p) { return computeLuma(p) > threshold; });
}

size_t scanBandTargets(const ImageView& in, const uint8_t* table, const BandScan& scan, float* xs, float* ys,
                       size_t limit) {
    const int32_t centre = scan.nCentre;
    const int32_t halfWidth = scan.nHalfWidth;
    return scanGatedPixels(in, table, kBandTableSize, scan.nStart, scan.nGate, xs, ys, limit,
                           [centre, halfWidth](const uint8_t* p) {
                               const int32_t d = bandLuma(p) - centre;
                               return (d < 0 ? -d : d) < halfWidth;
                           });
}

}  // namespace zor::voronoi
