#include "effects/voronoi/site_scan.h"

#include <algorithm>
#include <array>

#include "effects/luma.h"
#include "host/parallel.h"

namespace zor::voronoi {
namespace {

// The scan of rows [first, last): calls take(x, y) for each site in scan order until it returns
// false. The table index of pixel (x, y) is start + y * width + x, wrapped: every row can be scanned
// on its own. tableSize is a power of two.
template <class Accept, class Take>
void scanRows(const ImageView& in, const uint8_t* table, size_t tableSize, uint32_t start, uint32_t gate,
              uint32_t first, uint32_t last, Accept accept, Take take) {
    const size_t mask = tableSize - 1;
    const uint32_t b = in.nBytesPerPixel;
    size_t k = (start + size_t(first) * in.nWidth) & mask;
    for (uint32_t y = first; y < last; ++y) {
        const uint8_t* row = in.row(y);
        for (uint32_t x = 0; x < in.nWidth; ++x, k = (k + 1) & mask) {
            if (table[k] >= gate) continue;
            if (!accept(row + size_t(x) * b)) continue;
            if (!take(x, y)) return;
        }
    }
}

// Blocks of rows for the scan on several threads: a first loop counts each block's sites, a second
// writes them at the block's place in scan order, up to the limit. The sites are those of one pass.
constexpr size_t kMaxScanBlocks = 1024;

// The scan shared by both effects; `accept` tests a candidate pixel.
template <class Accept>
size_t scanGatedPixels(const ImageView& in, const uint8_t* table, size_t tableSize, uint32_t start,
                       uint32_t gate, float* xs, float* ys, size_t limit, Accept accept) {
    if (limit == 0 || gate == 0) return 0;  // no table entry lies below a gate of 0
    size_t n = 0;
    const auto keep = [&n, xs, ys, limit](uint32_t x, uint32_t y) {
        xs[n] = static_cast<float>(x);
        ys[n] = static_cast<float>(y);
        return ++n < limit;
    };
    const size_t rowBytes = in.rowBytes();
    if (!runsInParallel(in.nHeight, rowBytes)) {
        scanRows(in, table, tableSize, start, gate, 0, in.nHeight, accept, keep);
        return n;
    }
    const uint32_t rowsPerBlock = uint32_t((in.nHeight + kMaxScanBlocks - 1) / kMaxScanBlocks);
    const size_t blocks = (in.nHeight + rowsPerBlock - 1) / rowsPerBlock;
    const auto rowsOf = [&in, rowsPerBlock](size_t block) {
        const uint32_t first = uint32_t(block) * rowsPerBlock;
        return std::pair<uint32_t, uint32_t>{first, std::min(in.nHeight, first + rowsPerBlock)};
    };
    std::array<size_t, kMaxScanBlocks + 1> offsets{};
    parallelFor(blocks, rowsPerBlock * rowBytes, [&](size_t firstBlock, size_t lastBlock) {
        for (size_t i = firstBlock; i < lastBlock; ++i) {
            const auto [first, last] = rowsOf(i);
            size_t count = 0;
            scanRows(in, table, tableSize, start, gate, first, last, accept, [&count](uint32_t, uint32_t) {
                ++count;
                return true;
            });
            offsets[i + 1] = count;
        }
    });
    for (size_t i = 0; i < blocks; ++i) offsets[i + 1] += offsets[i];
    parallelFor(blocks, rowsPerBlock * rowBytes, [&](size_t firstBlock, size_t lastBlock) {
        for (size_t i = firstBlock; i < lastBlock; ++i) {
            size_t at = offsets[i];
            if (at >= limit || offsets[i + 1] == at) continue;
            const auto [first, last] = rowsOf(i);
            const auto place = [&at, xs, ys, limit](uint32_t x, uint32_t y) {
                xs[at] = static_cast<float>(x);
                ys[at] = static_cast<float>(y);
                return ++at < limit;
            };
            scanRows(in, table, tableSize, start, gate, first, last, accept, place);
        }
    });
    return std::min(offsets[blocks], limit);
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
