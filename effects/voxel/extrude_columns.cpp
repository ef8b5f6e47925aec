#include "effects/voxel/extrude_columns.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "effects/luma.h"
#include "effects/voxel/column_walk.h"
#include "host/parallel.h"

namespace zor::voxel {
namespace walk {
namespace {

// One column's walk state; colours in 8.8 fixed point, except aPrev after a hidden step, which
// holds the plain byte value (the ramp that follows starts from it).
struct ColumnState {
    int32_t aHorizon[4];
    int32_t aPrev[4];
    ptrdiff_t nMaxTop;  // counted rows 0 .. nMaxTop - 1 are covered by the bars drawn so far
};

inline int32_t rampReciprocal(int32_t bar) {
    return bar <= kMaxBar ? kRampReciprocals[size_t(bar)] : 65536 / bar;
}

// A step whose bar rises above the silhouette: the visible part of the bar is painted as a ramp
// from the previous step's colour toward the bar's own, its first pixel blended half and half with
// the last visible bar. Rows beyond the far edge (counted row nHeight or more) are skipped.
template <uint32_t kBpp, AlphaRule kAlpha>
inline void drawVisibleStep(ColumnState& st, const uint8_t* p, int32_t bar, ptrdiff_t top, ptrdiff_t visible,
                            ptrdiff_t nHeight, uint8_t* column, ptrdiff_t rowStep) {
    constexpr int kCh = kChannels<kAlpha>;
    int32_t aNew[kCh];
    int32_t aDelta[kCh];
    for (int c = 0; c < kCh; ++c) {
        aNew[c] = int32_t(p[c]) * 256;
        aDelta[c] = aNew[c] - st.aPrev[c];
    }
    if (bar >= 2) {
        // |aDelta| <= 255 * 256 and q <= 32768, so the product stays within 32 bits; the shift of
        // a negative product rounds toward minus infinity.
        const int32_t q = rampReciprocal(bar);
        for (int c = 0; c < kCh; ++c) aDelta[c] = (aDelta[c] * q) >> 16;
    }
    const ptrdiff_t hidden = bar - visible;
    if (hidden >= 1) {
        // The part of the ramp behind nearer bars is skipped.
        for (int c = 0; c < kCh; ++c) st.aPrev[c] += aDelta[c] * int32_t(hidden);
    }
    const ptrdiff_t end = std::min(top, nHeight);
    if (st.nMaxTop < end) {
        uint8_t* pixel = column + st.nMaxTop * rowStep;
        for (int c = 0; c < kCh; ++c) pixel[c] = uint8_t(((st.aHorizon[c] >> 8) + (st.aPrev[c] >> 8)) >> 1);
        writeAlpha<kAlpha>(pixel, p);
        int32_t aRamp[kCh];
        for (int c = 0; c < kCh; ++c) aRamp[c] = st.aPrev[c];
        for (ptrdiff_t row = st.nMaxTop + 1; row < end; ++row) {
            pixel += rowStep;
            // Stored as the low 8 bits: a ramp that overshoots wraps, it is not clamped.
            for (int c = 0; c < kCh; ++c) {
                aRamp[c] += aDelta[c];
                pixel[c] = uint8_t(aRamp[c] >> 8);
            }
            writeAlpha<kAlpha>(pixel, p);
        }
    }
    st.nMaxTop = top;
    for (int c = 0; c < kCh; ++c) st.aHorizon[c] = st.aPrev[c] = aNew[c];
}

}  // namespace

template <uint32_t kBpp, AlphaRule kAlpha>
void walkBlockPortable(const BlockWalk& walk, uint32_t x0, uint32_t count) {
    constexpr int kCh = kChannels<kAlpha>;
    ColumnState state[kBlockColumns];
    const uint8_t* seedRow = walk.inStart + size_t(x0) * kBpp;
    for (uint32_t j = 0; j < count; ++j) {
        ColumnState& st = state[j];
        for (int c = 0; c < kCh; ++c) st.aHorizon[c] = st.aPrev[c] = int32_t(seedRow[j * kBpp + c]) * 256;
        st.nMaxTop = 0;
    }
    uint8_t* workColumns = walk.workStart + size_t(x0) * kBpp;
    for (ptrdiff_t r = 0; r + 1 < walk.nHeight; ++r) {
        const uint8_t* sourceRow = walk.inStart + (r + walk.sourceOffset) * walk.rowStep + ptrdiff_t(x0) * kBpp;
        for (uint32_t j = 0; j < count; ++j) {
            const uint8_t* p = sourceRow + j * kBpp;
            ColumnState& st = state[j];
            const int32_t bar = int32_t((computeLuma(p) * uint32_t(walk.nVoxelHeight)) >> 8);
            const ptrdiff_t top = r + 1 + bar;
            const ptrdiff_t visible = top - st.nMaxTop;
            if (visible <= 0) {
                // Hidden behind nearer bars: nothing drawn, only the next ramp's start moves on.
                for (int c = 0; c < kCh; ++c) st.aPrev[c] = p[c];
                continue;
            }
            drawVisibleStep<kBpp, kAlpha>(st, p, bar, top, visible, walk.nHeight, workColumns + j * kBpp,
                                          walk.rowStep);
        }
    }
}

namespace {

template <uint32_t kBpp, AlphaRule kAlpha>
void extrudeAll(const uint8_t* pInput, uint32_t nWidth, uint32_t nHeight, int32_t nVoxelHeight, bool fFlip,
                uint8_t* pWorkBuffer, Isa isa) {
    const ptrdiff_t rowBytes = ptrdiff_t(nWidth) * kBpp;
    const ptrdiff_t startRow = fFlip ? 0 : ptrdiff_t(nHeight) - 1;
    const ptrdiff_t rowStep = fFlip ? rowBytes : -rowBytes;
    const uint8_t* inStart = pInput + startRow * rowBytes;
    uint8_t* workStart = pWorkBuffer + startRow * rowBytes;
    const BlockWalk walk{inStart, workStart, rowStep, ptrdiff_t(nHeight), fFlip ? 0 : 1, nVoxelHeight};
    // The AVX2 walk keeps rows and bars in 32-bit lanes.
    const bool useAvx2 = isa == Isa::kAvx2 && nVoxelHeight >= 0 && nVoxelHeight <= kMaxVoxelHeight &&
                         nHeight <= uint32_t(INT32_MAX - 2 * kMaxBar);
    const size_t blocks = (size_t(nWidth) + kBlockColumns - 1) / kBlockColumns;
    // A block walks every row of its columns; a pixel costs a few steps, about four copied bytes each.
    const size_t blockCost = size_t(kBlockColumns) * nHeight * kBpp * 4;
    parallelFor(blocks, blockCost, [&walk, useAvx2, nWidth](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const uint32_t x0 = uint32_t(b) * kBlockColumns;
            const uint32_t count = std::min(kBlockColumns, nWidth - x0);
            if (useAvx2 && count == kBlockColumns) {
                walkBlockAvx2<kBpp, kAlpha>(walk, x0);
            } else {
                walkBlockPortable<kBpp, kAlpha>(walk, x0, count);
            }
        }
    });
}

}  // namespace
}  // namespace walk

void extrudeColumns(const uint8_t* pInput, uint32_t nWidth, uint32_t nHeight, uint32_t nBytesPerPixel,
                    int32_t nVoxelHeight, int32_t nAlphaIndex, bool fFlip, uint8_t* pWorkBuffer, Isa isa) {
    using walk::AlphaRule;
    using walk::extrudeAll;
    if (nHeight < 2 || nWidth == 0) return;
    if (nBytesPerPixel == 3) {
        extrudeAll<3, AlphaRule::None>(pInput, nWidth, nHeight, nVoxelHeight, fFlip, pWorkBuffer, isa);
    } else if (nBytesPerPixel == 4) {
        switch (nAlphaIndex) {
            case 1:
                extrudeAll<4, AlphaRule::Ramp>(pInput, nWidth, nHeight, nVoxelHeight, fFlip, pWorkBuffer, isa);
                break;
            case 2:
                extrudeAll<4, AlphaRule::Opaque>(pInput, nWidth, nHeight, nVoxelHeight, fFlip, pWorkBuffer, isa);
                break;
            default:
                extrudeAll<4, AlphaRule::Copy>(pInput, nWidth, nHeight, nVoxelHeight, fFlip, pWorkBuffer, isa);
                break;
        }
    }
}

void extrudeColumns(const uint8_t* pInput, uint32_t nWidth, uint32_t nHeight, uint32_t nBytesPerPixel,
                    int32_t nVoxelHeight, int32_t nAlphaIndex, bool fFlip, uint8_t* pWorkBuffer) {
    extrudeColumns(pInput, nWidth, nHeight, nBytesPerPixel, nVoxelHeight, nAlphaIndex, fFlip, pWorkBuffer, bestIsa());
}

}  // namespace zor::voxel
