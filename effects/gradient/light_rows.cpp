/*
 * Shades every pixel of a frame by the light-table value that its luminance gradient picks, and
 * can write the FX Amount mix in the same pass. A PlaneWalk follows one row of the luminance plane
 * and gives each column its table value. shadePixel turns that value into bytes through the lookup
 * tables; for 4-byte pixels, shadeRowByFours first does four columns at a time in SSE2 lanes.
 * lightRows splits the rows across threads, and since each row's walk starts from the plane alone,
 * the rows need no order between them.
 */
#include "effects/gradient/light_rows.h"

#include <bit>
#include <cstring>

#include "effects/gradient/gradient_index.h"
#include "effects/gradient/shade_sse2.h"
#include "host/parallel.h"

namespace zor::gradient {

namespace {

// What byte 3 of the work pixel becomes: nothing for 3-byte pixels, the input's byte, its shaded
// value, or 255.
enum class ByteThree { kNone, kCopied, kShaded, kOpaque };

// One row's walk through the luminance plane: the row above (the last row for row 0) and a running
// left value that starts at the pixel before the row in the flat plane (the end of row 0 for pixel
// 0), the neighbours that gradientIndex takes.
struct PlaneWalk {
    const int32_t* row;
    const int32_t* above;
    // Luminance of the previous column; valueAt overwrites it, so it is right only while columns
    // are taken one after another from 0.
    int32_t left;
    const int32_t* table;
    int32_t lightX, lightY;

    // The light-table value of pixel x; pixels are taken in column order.
    int32_t valueAt(size_t x) {
        const int32_t c = row[x];
        const int32_t value = table[tableIndex(c, above[x], left, lightX, lightY)];
        // This becomes the left neighbour of column x + 1.
        left = c;
        return value;
    }
};

// One pixel by the shading tables.
template <size_t kBytes, ByteThree kByteThree, bool kMix>
inline void shadePixel(const uint8_t* src, uint8_t* dst, uint8_t* out, size_t value, const LightLookup& lookup) {
    // Each light value owns a 256-byte row of the table, indexed by the input byte: value 3 and
    // byte 200 read entry 3 x 256 + 200 = 968.
    const uint8_t* shaded = lookup.pShaded + (value << 8);
    // All source bytes are read into locals before any write, so writing dst cannot change what
    // the mix below reads.
    const uint8_t s0 = src[0], s1 = src[1], s2 = src[2];
    // Stays 0 for 3-byte pixels, where no byte-three variant reads it.
    uint8_t s3 = 0;
    if constexpr (kBytes == 4) s3 = src[3];
    dst[0] = shaded[s0];
    dst[1] = shaded[s1];
    dst[2] = shaded[s2];
    if constexpr (kByteThree == ByteThree::kCopied) dst[3] = s3;
    if constexpr (kByteThree == ByteThree::kShaded) dst[3] = shaded[s3];
    if constexpr (kByteThree == ByteThree::kOpaque) dst[3] = 255;
    if constexpr (kMix) {
        const uint8_t* mixed = lookup.pMixed + (value << 8);
        out[0] = mixed[s0];
        out[1] = mixed[s1];
        out[2] = mixed[s2];
        if constexpr (kBytes == 4) out[3] = lookup.keepAlpha ? s3 : 255;
    }
}

#if defined(__SSE2__)
// Four 4-byte pixels in vector lanes; returns the first column it did not take.
template <ByteThree kByteThree, bool kMix>
size_t shadeRowByFours(PlaneWalk& walk, const uint8_t* src, uint8_t* dst, uint8_t* out, size_t width,
                       const LightLookup& lookup) {
    // The shading factors are put into vector form once per row, not once per group of four.
    const ShadeVectors vectors = makeShadeVectors(lookup.base, lookup.fade, lookup.amount);
    const __m128i alpha = alphaLanes();
    // Keeps 255 only where the alpha mask has those bits set, so OR-ing it in after clearing the
    // alpha lanes sets byte three to 255.
    const __m128i opaque = _mm_and_si128(alpha, _mm_set1_epi16(255));
    const __m128i zero = _mm_setzero_si128();
    const int16_t* light16 = lookup.pLight16;
    size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        // Separate declarators are full expressions evaluated in order, so valueAt runs for x, x +
        // 1, x + 2, x + 3 as the running left value needs; as arguments of a single call, their
        // order would be unspecified.
        const int16_t l0 = light16[walk.valueAt(x)], l1 = light16[walk.valueAt(x + 1)];
        const int16_t l2 = light16[walk.valueAt(x + 2)], l3 = light16[walk.valueAt(x + 3)];
        __m128i lightsFirst, lightsSecond;
        spreadLights(l0, l1, l2, l3, lightsFirst, lightsSecond);
        // Sixteen bytes are four pixels; widening to 16-bit lanes puts pixels x and x + 1 in
        // cFirst and x + 2 and x + 3 in cSecond, with room for the shading arithmetic.
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        const __m128i cFirst = _mm_unpacklo_epi8(pixels, zero), cSecond = _mm_unpackhi_epi8(pixels, zero);
        __m128i sFirst = shadeLanes(cFirst, lightsFirst, vectors);
        __m128i sSecond = shadeLanes(cSecond, lightsSecond, vectors);
        if constexpr (kByteThree == ByteThree::kCopied) {
            sFirst = _mm_or_si128(_mm_andnot_si128(alpha, sFirst), _mm_and_si128(alpha, cFirst));
            sSecond = _mm_or_si128(_mm_andnot_si128(alpha, sSecond), _mm_and_si128(alpha, cSecond));
        }
        if constexpr (kByteThree == ByteThree::kOpaque) {
            sFirst = _mm_or_si128(_mm_andnot_si128(alpha, sFirst), opaque);
            sSecond = _mm_or_si128(_mm_andnot_si128(alpha, sSecond), opaque);
        }
        // packus saturates each lane to 0..255 while packing both halves back into four pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x), _mm_packus_epi16(sFirst, sSecond));
        if constexpr (kMix) {
            // The mix takes the input and the shaded lanes after byte three was set, then clears
            // byte three and puts back either the input's byte or 255, as keepAlpha says.
            __m128i mFirst = _mm_andnot_si128(alpha, mixLanes(cFirst, sFirst, vectors));
            __m128i mSecond = _mm_andnot_si128(alpha, mixLanes(cSecond, sSecond, vectors));
            if (lookup.keepAlpha) {
                mFirst = _mm_or_si128(mFirst, _mm_and_si128(alpha, cFirst));
                mSecond = _mm_or_si128(mSecond, _mm_and_si128(alpha, cSecond));
            } else {
                mFirst = _mm_or_si128(mFirst, opaque);
                mSecond = _mm_or_si128(mSecond, opaque);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(mFirst, mSecond));
        }
    }
    // Width 10 returns 8, and columns 8 and 9 then go through shadePixel in lightRow.
    return x;
}
#endif

// Row y of a frame of width x height pixels; the row above row 0 is the last row.
template <size_t kBytes, ByteThree kByteThree, bool kMix>
void lightRow(const uint8_t* input, uint8_t* work, size_t width, size_t height, size_t y, const LightLookup& lookup) {
    const int32_t* plane = lookup.pLumaPlane;
    const int32_t* row = plane + y * width;
    // Row 0 reads the last row as its upper neighbour and the end of row 0 as the left value of
    // its first pixel. Any other row starts from the last pixel of the row above, which is the
    // pixel before it in the flat plane: the same neighbours that gradientIndex takes.
    PlaneWalk walk{row, y > 0 ? row - width : plane + (height - 1) * width, y > 0 ? row[-1] : row[width - 1],
                   lookup.pLightTable, lookup.nLightX, lookup.nLightY};
    // Rows are packed with no padding: row y starts y x width x kBytes bytes in, in the input, the
    // work image and the output alike.
    const size_t offset = y * width * kBytes;
    const uint8_t* src = input + offset;
    uint8_t* dst = work + offset;
    uint8_t* out = kMix ? lookup.pOutput + offset : nullptr;
    size_t x = 0;
#if defined(__SSE2__)
    // Only 4-byte pixels have a vector form; for 3-byte pixels, or without SSE2, x stays 0 and
    // every column goes through shadePixel.
    if constexpr (kBytes == 4) x = shadeRowByFours<kByteThree, kMix>(walk, src, dst, out, width, lookup);
#endif
    for (; x < width; ++x) {
        const size_t at = x * kBytes;
        shadePixel<kBytes, kByteThree, kMix>(src + at, dst + at, kMix ? out + at : nullptr, size_t(walk.valueAt(x)),
                                             lookup);
    }
}

template <size_t kBytes, ByteThree kByteThree, bool kMix>
void lightRows(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    // With no rows or no columns, nothing is written and parallelFor is never called.
    if (nWidth < 1 || nHeight < 1) return;
    const size_t width = nWidth;
    const size_t height = nHeight;
    // A pixel takes a few table lookups: about what copying four bytes costs.
    parallelFor(height, width * 4, [=, &lookup](size_t first, size_t last) {
        // Each chunk [first, last) of rows is independent: a row reads only the input, the plane
        // and the tables and writes only its own bytes. lookup is captured by reference; the sizes
        // and pointers are captured by value.
        for (size_t y = first; y < last; ++y) lightRow<kBytes, kByteThree, kMix>(input, work, width, height, y, lookup);
    });
}

template <size_t kBytes, ByteThree kByteThree>
void lightRowsMixedOrNot(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                         const LightLookup& lookup) {
    // kMix is chosen once per frame here, so the per-pixel code carries no test of pMixed.
    if (lookup.pMixed != nullptr) {
        lightRows<kBytes, kByteThree, true>(input, work, nWidth, nHeight, lookup);
    } else {
        lightRows<kBytes, kByteThree, false>(input, work, nWidth, nHeight, lookup);
    }
}

}  // namespace

void lightRowsKeepAlpha(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                        const LightLookup& lookup) {
    // kCopied makes byte 3 of each work pixel equal the input's, whether the pixel took the vector
    // path or the table path.
    lightRowsMixedOrNot<4, ByteThree::kCopied>(input, work, nWidth, nHeight, lookup);
}

void lightRowsAllBytes(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                       const LightLookup& lookup) {
    lightRowsMixedOrNot<4, ByteThree::kShaded>(input, work, nWidth, nHeight, lookup);
}

void lightRowsOpaque(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                     const LightLookup& lookup) {
    lightRowsMixedOrNot<4, ByteThree::kOpaque>(input, work, nWidth, nHeight, lookup);
}

void lightRows24(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup) {
    lightRowsMixedOrNot<3, ByteThree::kNone>(input, work, nWidth, nHeight, lookup);
}

void runRowLoop(RowLoop loop, const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                const LightLookup& lookup) {
    switch (loop) {
        case RowLoop::kKeepAlpha: lightRowsKeepAlpha(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kAllBytes: lightRowsAllBytes(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kOpaque: lightRowsOpaque(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kRgb24: lightRows24(input, work, nWidth, nHeight, lookup); break;
        case RowLoop::kNone: break;
    }
}

}  // namespace zor::gradient
