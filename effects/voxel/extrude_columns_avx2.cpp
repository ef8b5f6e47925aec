// The column walk with eight columns to a vector. Per step every lane does the full visible-step
// arithmetic (a hidden lane's results are discarded by the blends), so the walk has no branch on
// visibility. The first two rows of each lane's ramp are stored every step, also for hidden lanes
// and past the bar's top: a row at or past the silhouette, short of the far-edge row, is always
// painted again by the visible step that later covers it, so those stores leave no trace. Only
// ramps longer than two rows take a scalar loop.
#include <cstring>

#include "effects/luma.h"
#include "effects/voxel/column_walk.h"
#include "host/cpu_features.h"

#ifdef ZOR_AVX2_VARIANTS
#include <immintrin.h>
#endif

namespace zor::voxel::walk {

#ifdef ZOR_AVX2_VARIANTS

#define ZOR_AVX2_INLINE ZOR_TARGET_AVX2 __attribute__((always_inline)) inline

namespace {

constexpr uint32_t kLanes = 8;
constexpr uint32_t kGroups = kBlockColumns / kLanes;
static_assert(kBlockColumns % kLanes == 0);

// Source rows fetched ahead of the walk: a step's body is too long for the processor to reach the
// next rows' loads on its own, and every step reads a row it has not touched before.
constexpr ptrdiff_t kPrefetchRows = 8;

// Rows past the silhouette stored by every step without a branch; longer ramps finish in a loop.
constexpr int32_t kSpeculativeRows = 2;

template <AlphaRule kAlpha>
struct GroupState {
    __m256i aHorizon[kChannels<kAlpha>];
    __m256i aPrev[kChannels<kAlpha>];
    __m256i nMaxTop;
};

// Eight pixels as eight 32-bit lanes, byte c of a pixel in bits 8c .. 8c + 7. Reads exactly the
// eight pixels' bytes.
template <uint32_t kBpp>
ZOR_AVX2_INLINE __m256i loadPixels(const uint8_t* p) {
    if constexpr (kBpp == 4) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    } else {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));       // bytes 0..15
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));  // bytes 16..23
        const __m128i upper = _mm_alignr_epi8(high, low, 12);                            // bytes 12..23
        const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), upper, 1);
        const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                                0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        return _mm256_shuffle_epi8(both, spread);
    }
}

ZOR_AVX2_INLINE __m256i channel(__m256i pixels, int c) {
    return _mm256_and_si256(_mm256_srli_epi32(pixels, 8 * c), _mm256_set1_epi32(0xFF));
}

template <uint32_t kBpp>
inline void storePixel(uint8_t* pixel, uint32_t value) {
    std::memcpy(pixel, &value, kBpp);  // x86 is little-endian: byte c of the pixel is bits 8c..8c+7
}

// Low 8 bits of each channel's result packed into pixels, byte 3 by the alpha rule.
template <AlphaRule kAlpha>
ZOR_AVX2_INLINE __m256i packPixels(const __m256i* values, __m256i source) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    __m256i pixels = _mm256_and_si256(values[0], low);
    pixels = _mm256_or_si256(pixels, _mm256_slli_epi32(_mm256_and_si256(values[1], low), 8));
    pixels = _mm256_or_si256(pixels, _mm256_slli_epi32(_mm256_and_si256(values[2], low), 16));
    if constexpr (kAlpha == AlphaRule::Copy)
        pixels = _mm256_or_si256(pixels, _mm256_and_si256(source, _mm256_set1_epi32(int32_t(0xFF000000u))));
    if constexpr (kAlpha == AlphaRule::Opaque)
        pixels = _mm256_or_si256(pixels, _mm256_set1_epi32(int32_t(0xFF000000u)));
    if constexpr (kAlpha == AlphaRule::Ramp) pixels = _mm256_or_si256(pixels, _mm256_slli_epi32(values[3], 24));
    return pixels;
}

ZOR_AVX2_INLINE uint32_t laneMask(__m256i mask) { return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(mask))); }

// One step of eight columns. nRowNext is r + 1; column points at the group's first column in
// counted row 0.
template <uint32_t kBpp, AlphaRule kAlpha>
ZOR_AVX2_INLINE void stepGroup(GroupState<kAlpha>& g, const uint8_t* source, uint8_t* column, const BlockWalk& walk,
                               __m256i vRowNext, __m256i vVoxelHeight) {
    constexpr int kCh = kChannels<kAlpha>;
    const __m256i zero = _mm256_setzero_si256();
    const int32_t h = int32_t(walk.nHeight);
    const __m256i p = loadPixels<kBpp>(source);
    __m256i bytes[4];
    for (int c = 0; c < kCh; ++c) bytes[c] = channel(p, c);
    if constexpr (kCh == 3) bytes[3] = zero;

    // luma, bar, top and the visible count, as the portable walk computes them.
    const __m256i w0 = _mm256_set1_epi32(int32_t(kLumaWeights[0]));
    const __m256i w1 = _mm256_set1_epi32(int32_t(kLumaWeights[1]));
    const __m256i w2 = _mm256_set1_epi32(int32_t(kLumaWeights[2]));
    __m256i luma = _mm256_srli_epi32(_mm256_mullo_epi32(bytes[0], w0), kLumaShift);
    luma = _mm256_add_epi32(luma, _mm256_srli_epi32(_mm256_mullo_epi32(bytes[1], w1), kLumaShift));
    luma = _mm256_add_epi32(luma, _mm256_srli_epi32(_mm256_mullo_epi32(bytes[2], w2), kLumaShift));
    const __m256i bar = _mm256_srli_epi32(_mm256_mullo_epi32(luma, vVoxelHeight), 8);
    const __m256i top = _mm256_add_epi32(vRowNext, bar);
    const __m256i visible = _mm256_sub_epi32(top, g.nMaxTop);
    const __m256i isVisible = _mm256_cmpgt_epi32(visible, zero);
    const __m256i q = _mm256_i32gather_epi32(kRampReciprocals.data(), bar, 4);
    const __m256i scaled = _mm256_cmpgt_epi32(bar, _mm256_set1_epi32(1));
    const __m256i hidden = _mm256_max_epi32(_mm256_sub_epi32(bar, visible), zero);

    __m256i start[kCh], delta[kCh], ramp[kCh];
    for (int c = 0; c < kCh; ++c) {
        const __m256i next = _mm256_slli_epi32(bytes[c], 8);
        __m256i d = _mm256_sub_epi32(next, g.aPrev[c]);
        d = _mm256_blendv_epi8(d, _mm256_srai_epi32(_mm256_mullo_epi32(d, q), 16), scaled);
        delta[c] = d;
        start[c] = _mm256_add_epi32(g.aPrev[c], _mm256_mullo_epi32(d, hidden));
        ramp[c] = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_srai_epi32(g.aHorizon[c], 8), _mm256_srai_epi32(start[c], 8)), 1);
        g.aPrev[c] = _mm256_blendv_epi8(bytes[c], next, isVisible);
        g.aHorizon[c] = _mm256_blendv_epi8(g.aHorizon[c], next, isVisible);
    }

    // Rows the step paints: from the silhouette up to its top, short of counted row h.
    const __m256i painted =
        _mm256_and_si256(_mm256_sub_epi32(_mm256_min_epi32(top, _mm256_set1_epi32(h)), g.nMaxTop), isVisible);
    alignas(32) int32_t row0[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(row0), g.nMaxTop);
    const ptrdiff_t rowStep = walk.rowStep;
    // The first kSpeculativeRows rows past the silhouette. Row k may be stored when the step paints
    // it, or when it lies short of the far-edge row (a later step paints it again).
    for (int32_t k = 0; k < kSpeculativeRows; ++k) {
        if (k == 1) {
            for (int c = 0; c < kCh; ++c) ramp[c] = _mm256_srai_epi32(_mm256_add_epi32(start[c], delta[c]), 8);
        } else if (k > 1) {
            for (int c = 0; c < kCh; ++c)
                ramp[c] = _mm256_srai_epi32(
                    _mm256_add_epi32(start[c], _mm256_mullo_epi32(delta[c], _mm256_set1_epi32(k))), 8);
        }
        const uint32_t store = laneMask(_mm256_or_si256(_mm256_cmpgt_epi32(painted, _mm256_set1_epi32(k)),
                                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(h - 1 - k), g.nMaxTop)));
        alignas(32) int32_t pixels[kLanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), packPixels<kAlpha>(ramp, p));
        for (uint32_t j = 0; j < kLanes; ++j) {
            if (store >> j & 1)
                storePixel<kBpp>(column + j * kBpp + (ptrdiff_t(row0[j]) + k) * rowStep, uint32_t(pixels[j]));
        }
    }
    const uint32_t longer = laneMask(_mm256_cmpgt_epi32(painted, _mm256_set1_epi32(kSpeculativeRows)));
    if (longer != 0) {
        // Longer ramps: the rest of each, row by row.
        alignas(32) int32_t aStart[kCh][kLanes], aDelta[kCh][kLanes], nPainted[kLanes], aSource[kLanes];
        for (int c = 0; c < kCh; ++c) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(aStart[c]), start[c]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(aDelta[c]), delta[c]);
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(nPainted), painted);
        _mm256_store_si256(reinterpret_cast<__m256i*>(aSource), p);
        for (uint32_t j = 0; j < kLanes; ++j) {
            if (!(longer >> j & 1)) continue;
            uint8_t* pixel = column + j * kBpp + (ptrdiff_t(row0[j]) + kSpeculativeRows - 1) * rowStep;
            int32_t value[4];
            for (int c = 0; c < kCh; ++c) value[c] = aStart[c][j] + aDelta[c][j] * (kSpeculativeRows - 1);
            for (int32_t k = kSpeculativeRows; k < nPainted[j]; ++k) {
                pixel += rowStep;
                for (int c = 0; c < kCh; ++c) {
                    value[c] += aDelta[c][j];
                    pixel[c] = uint8_t(value[c] >> 8);
                }
                writeAlpha<kAlpha>(pixel, reinterpret_cast<const uint8_t*>(&aSource[j]));
            }
        }
    }
    g.nMaxTop = _mm256_blendv_epi8(g.nMaxTop, top, isVisible);
}

template <uint32_t kBpp, AlphaRule kAlpha>
ZOR_TARGET_AVX2 void walkGroups(const BlockWalk& walk, uint32_t x0) {
    constexpr int kCh = kChannels<kAlpha>;
    constexpr size_t kGroupBytes = size_t(kLanes) * kBpp;
    GroupState<kAlpha> groups[kGroups];
    const uint8_t* seedRow = walk.inStart + size_t(x0) * kBpp;
    for (uint32_t gi = 0; gi < kGroups; ++gi) {
        const __m256i seed = loadPixels<kBpp>(seedRow + gi * kGroupBytes);
        for (int c = 0; c < kCh; ++c)
            groups[gi].aHorizon[c] = groups[gi].aPrev[c] = _mm256_slli_epi32(channel(seed, c), 8);
        groups[gi].nMaxTop = _mm256_setzero_si256();
    }
    const __m256i vVoxelHeight = _mm256_set1_epi32(walk.nVoxelHeight);
    // No step paints beyond this many rows past its own: work rows that far ahead are untouched.
    const ptrdiff_t tallestBar = (254 * walk.nVoxelHeight) >> 8;
    uint8_t* columns = walk.workStart + size_t(x0) * kBpp;
    for (ptrdiff_t r = 0; r + 1 < walk.nHeight; ++r) {
        const uint8_t* sourceRow = walk.inStart + (r + walk.sourceOffset) * walk.rowStep + ptrdiff_t(x0) * kBpp;
        const __m256i vRowNext = _mm256_set1_epi32(int32_t(r + 1));
        if (r + kPrefetchRows + 1 < walk.nHeight) {
            const uint8_t* ahead = sourceRow + kPrefetchRows * walk.rowStep;
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + kBlockColumns * kBpp - 1);
        }
        const ptrdiff_t paintAhead = r + tallestBar + kPrefetchRows;
        if (paintAhead < walk.nHeight) {
            uint8_t* ahead = columns + paintAhead * walk.rowStep;
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + kBlockColumns * kBpp - 1, 1);
        }
        for (uint32_t gi = 0; gi < kGroups; ++gi)
            stepGroup<kBpp, kAlpha>(groups[gi], sourceRow + gi * kGroupBytes, columns + gi * kGroupBytes, walk,
                                    vRowNext, vVoxelHeight);
    }
}

}  // namespace

template <uint32_t kBpp, AlphaRule kAlpha>
void walkBlockAvx2(const BlockWalk& walk, uint32_t x0) {
    walkGroups<kBpp, kAlpha>(walk, x0);
}

#else

template <uint32_t kBpp, AlphaRule kAlpha>
void walkBlockAvx2(const BlockWalk& walk, uint32_t x0) {
    walkBlockPortable<kBpp, kAlpha>(walk, x0, kBlockColumns);
}

#endif

template void walkBlockAvx2<3, AlphaRule::None>(const BlockWalk&, uint32_t);
template void walkBlockAvx2<4, AlphaRule::Copy>(const BlockWalk&, uint32_t);
template void walkBlockAvx2<4, AlphaRule::Ramp>(const BlockWalk&, uint32_t);
template void walkBlockAvx2<4, AlphaRule::Opaque>(const BlockWalk&, uint32_t);

}  // namespace zor::voxel::walk
