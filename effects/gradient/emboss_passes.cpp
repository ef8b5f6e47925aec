/*
 * Runs the two whole-frame emboss passes over the inner rows, choosing the 3- or 4-byte row
 * template by pixel size and handing each row to the one-row routines of emboss_rows.h through
 * parallelFor.
 */
#include "effects/gradient/emboss_passes.h"

#include <cstddef>

#include "effects/gradient/emboss_rows.h"
#include "host/parallel.h"

namespace zor::gradient {
namespace {

template <uint32_t B>
void convertToGreyRows(uint8_t* pixels, uint32_t width, uint32_t height) {
    const size_t rowBytes = size_t(width) * B;
    // parallelFor counts height - 2 rows from 0, and each chunk [first, last) is shifted up by
    // one, so rows 0 and height - 1 are never touched; rowBytes is passed as the cost of one row.
    parallelFor(size_t(height) - 2, rowBytes, [=](size_t first, size_t last) {
        for (size_t r = first + 1; r < last + 1; ++r) embossGreyRow<B>(pixels + r * rowBytes, width);
    });
}

template <uint32_t B>
void embossRows(const uint8_t* input, uint8_t* work, uint32_t width, uint32_t height, EmbossTaps taps) {
    const size_t rowBytes = size_t(width) * B;
    // Tap positions become byte offsets once per frame: with width 10 and B = 4 (rowBytes 40),
    // position 0 gives -40 - 4 = -44 and position 8 gives +44.
    const ptrdiff_t positive = embossTapOffset(taps.nPositive, ptrdiff_t(rowBytes), B);
    const ptrdiff_t negative = embossTapOffset(taps.nNegative, ptrdiff_t(rowBytes), B);
    parallelFor(size_t(height) - 2, rowBytes, [=](size_t first, size_t last) {
        for (size_t r = first + 1; r < last + 1; ++r) {
            const size_t offset = r * rowBytes;
            embossRow<B>(input + offset, work + offset, nullptr, width, positive, negative);
        }
    });
}

}  // namespace

void convertToGrey(uint8_t* pixels, uint32_t nWidth, uint32_t nHeight, uint32_t bytesPerPixel) {
    // The guard also keeps size_t(height) - 2 from wrapping to a huge row count when height is
    // below 2.
    if (nWidth < 3 || nHeight < 3) return;
    if (bytesPerPixel == 4) convertToGreyRows<4>(pixels, nWidth, nHeight);
    else if (bytesPerPixel == 3) convertToGreyRows<3>(pixels, nWidth, nHeight);
}

void applyEmbossKernel(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                       uint32_t bytesPerPixel, const EmbossKernel& embossKernel) {
    if (nWidth < 3 || nHeight < 3) return;
    const EmbossTaps taps = embossTaps(embossKernel);
    // Any pixel size other than 3 or 4 leaves work unchanged.
    if (bytesPerPixel == 4) embossRows<4>(input, work, nWidth, nHeight, taps);
    else if (bytesPerPixel == 3) embossRows<3>(input, work, nWidth, nHeight, taps);
}

}  // namespace zor::gradient
