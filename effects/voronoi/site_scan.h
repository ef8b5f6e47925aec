// The site scans of the input-driven Voronoi effects. Both walk the frame row by row with a running
// index into a random table: a pixel is a candidate when the table's entry at the index lies below
// the gate, and a candidate becomes a site when its luminance passes the effect's test. The index
// advances with every pixel examined and wraps at the table's end; the scan stops, examining no
// further pixel, once it holds `limit` sites.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/frame.h"

namespace zor::voronoi {

struct ThresholdScan {
    uint32_t nStart = 0;       // index of the random table (65536 entries) for pixel (0, 0)
    uint32_t nGate = 0;        // candidates: table entry < nGate
    uint32_t nThreshold = 0;   // sites: value > nThreshold
    bool fAlphaWeighted = false;  // value = min(255, 2 * alpha * luma) instead of luma (4-byte pixels)
};

struct BandScan {
    uint32_t nStart = 0;      // index of the random table (32768 entries) for pixel (0, 0)
    uint32_t nGate = 0;       // candidates: table entry < nGate
    int32_t nCentre = 0;      // sites: |L - nCentre| < nHalfWidth
    int32_t nHalfWidth = 0;
};

inline constexpr size_t kThresholdTableSize = 65536;
inline constexpr size_t kBandTableSize = 32768;

// The luminance of the band scan: trunc((0.299 * byte 2 + 0.587 * byte 1) + 0.114 * byte 0) in
// double precision, clamped to 0..255. It weighs the bytes the other way round from computeLuma.
int32_t bandLuma(const uint8_t* pixel);

// The value the threshold scan compares: computeLuma of bytes 0..2, or with alpha weighting
// min(255, 2 * byte 3 * computeLuma).
uint32_t thresholdValue(const uint8_t* pixel, bool alphaWeighted);

// Both return the number of sites written to xs / ys (column and row as floats, in scan order).
// `in` must hold 3- or 4-byte pixels.
size_t scanThresholdSites(const ImageView& in, const uint8_t* table, const ThresholdScan& scan, float* xs,
                          float* ys, size_t limit);
size_t scanBandTargets(const ImageView& in, const uint8_t* table, const BandScan& scan, float* xs, float* ys,
                       size_t limit);

}  // namespace zor::voronoi
