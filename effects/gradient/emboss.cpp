#include "effects/gradient/emboss.h"

#include <cstddef>
#include <cstdint>
#include <functional>

#include "effects/gradient/emboss_kernels.h"
#include "effects/gradient/emboss_passes.h"
#include "effects/gradient/emboss_rows.h"
#include "host/mix.h"

namespace zor::gradient {
namespace {

bool overlaps(const uint8_t* a, const uint8_t* b, size_t bytes) {
    return std::less<const uint8_t*>{}(a, b + bytes) && std::less<const uint8_t*>{}(b, a + bytes);
}

// The grey pass, then the filter and the mix row by row in one more parallel loop: a row's mix
// needs only that row of the greyed input and of the work image, so the mix can follow each row
// at once instead of waiting for the whole work image. The bytes are those of the three steps
// run one after the other, as long as the output shares no memory with the input or the work.
template <uint32_t B>
void embossAndMix(uint8_t* in, uint8_t* out, uint8_t* work, uint32_t width, uint32_t height,
                  EmbossTaps taps, uint32_t amount) {
    const size_t rowBytes = size_t(width) * B;
    const ptrdiff_t positive = embossTapOffset(taps.nPositive, ptrdiff_t(rowBytes), B);
    const ptrdiff_t negative = embossTapOffset(taps.nNegative, ptrdiff_t(rowBytes), B);
    const ptrdiff_t rows = ptrdiff_t(height);
#pragma omp parallel
    {
#pragma omp for schedule(static)
        for (ptrdiff_t r = 1; r < rows - 1; ++r) greyRow<B>(in + size_t(r) * rowBytes, width);
        // The loop's barrier: the filter reads the grey values of its neighbour rows.
#pragma omp for schedule(static)
        for (ptrdiff_t r = 0; r < rows; ++r) {
            const size_t offset = size_t(r) * rowBytes;
            if (r > 0 && r < rows - 1) embossRow<B>(in + offset, work + offset, width, positive, negative);
            mixRow<B>(out + offset, in + offset, work + offset, width, amount);
        }
    }
}

}  // namespace

void renderEmboss(const FrameContext& ctx) {
    uint8_t* in = ctx.input.pPixels;
    uint8_t* out = ctx.output.pPixels;
    uint8_t* work = ctx.work.pPixels;
    const uint32_t width = ctx.format.nWidth;
    const uint32_t height = ctx.format.nHeight;
    const uint32_t b = ctx.input.nBytesPerPixel;
    const uint32_t amount = uint32_t(scaleParam(ctx.params[kEmbossFxAmount], 255.0f));
    const EmbossKernel& embossKernel = embossKernelFor(embossDirection(ctx.params[kEmbossDirection], ctx.format.nOrientation));

    const size_t bytes = size_t(width) * height * b;
    const bool separate = !overlaps(out, in, bytes) && !overlaps(out, work, bytes);
    if (separate && b == 4) return embossAndMix<4>(in, out, work, width, height, embossTaps(embossKernel), amount);
    if (separate && b == 3) return embossAndMix<3>(in, out, work, width, height, embossTaps(embossKernel), amount);

    // A host's record may hand the same pixels as input and output: then every step must finish
    // on the whole frame before the next one starts, and the mix works in place.
    convertToGrey(in, width, height, b);
    applyEmbossKernel(in, work, width, height, b, embossKernel);
    mixFxAmount(out, in, work, width, height, b, amount, true);
}

}  // namespace zor::gradient
