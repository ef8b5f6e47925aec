#include "effects/gradient/emboss.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "effects/gradient/emboss_kernels.h"
#include "effects/gradient/emboss_passes.h"
#include "host/mix.h"

namespace zor::gradient {
namespace {

bool overlaps(const uint8_t* a, const uint8_t* b, size_t bytes) {
    return std::less<const uint8_t*>{}(a, b + bytes) && std::less<const uint8_t*>{}(b, a + bytes);
}

// The contiguous block of rows that the static schedule gives thread `thread` of `threads`.
EmbossRowRange staticBlock(ptrdiff_t rows, int thread, int threads) {
    const ptrdiff_t chunk = rows / threads, extra = rows % threads;
    const ptrdiff_t begin = thread * chunk + std::min<ptrdiff_t>(thread, extra);
    return {begin, begin + chunk + (thread < extra ? 1 : 0)};
}

// One pass over the frame instead of three: each thread takes one contiguous block of rows and,
// after greying its block's edge rows and meeting the team at a barrier, greys, filters and mixes
// its rows while they are in cache. A row's mix needs only that row of the greyed input and of the
// work image, and the filter of a row only the grey values of its neighbours, so the bytes are
// those of the grey pass, the filter and the mix run one after the other.
void embossAndMix(const EmbossRows& f, const EmbossBlockSteps& steps, size_t frameBytes) {
#pragma omp parallel if (frameBytes >= kEmbossParallelFrameBytes)
    {
        const EmbossRowRange block = staticBlock(f.rows, omp_get_thread_num(), omp_get_num_threads());
        steps.greyEdges(f, block);
#pragma omp barrier
        steps.stream(f, block);
    }
}

}  // namespace

void renderEmboss(const FrameContext& ctx, EmbossIsa isa) {
    uint8_t* in = ctx.input.pPixels;
    uint8_t* out = ctx.output.pPixels;
    uint8_t* work = ctx.work.pPixels;
    const uint32_t width = ctx.format.nWidth;
    const uint32_t height = ctx.format.nHeight;
    const uint32_t b = ctx.input.nBytesPerPixel;
    const uint32_t amount = uint32_t(scaleParam(ctx.params[kEmbossFxAmount], 255.0f));
    const EmbossKernel& embossKernel =
        embossKernelFor(embossDirection(ctx.params[kEmbossDirection], ctx.format.nOrientation));

    const size_t bytes = size_t(width) * height * b;
    if ((b == 3 || b == 4) && !overlaps(out, in, bytes) && !overlaps(out, work, bytes)) {
        const EmbossTaps taps = embossTaps(embossKernel);
        const size_t rowBytes = size_t(width) * b;
        const EmbossRows rows{in,
                              out,
                              work,
                              width,
                              ptrdiff_t(height),
                              rowBytes,
                              embossTapOffset(taps.nPositive, ptrdiff_t(rowBytes), b),
                              embossTapOffset(taps.nNegative, ptrdiff_t(rowBytes), b),
                              amount,
                              EmbossMixWeights(amount)};
        return embossAndMix(rows, embossBlockSteps(b, isa), bytes);
    }

    // A host's record may hand the same pixels as input and output: then every step must finish
    // on the whole frame before the next one starts, and the mix works in place.
    convertToGrey(in, width, height, b);
    applyEmbossKernel(in, work, width, height, b, embossKernel);
    mixFxAmount(out, in, work, width, height, b, amount, true);
}

void renderEmboss(const FrameContext& ctx) {
    renderEmboss(ctx, embossIsaAvailable(EmbossIsa::kAvx2) ? EmbossIsa::kAvx2 : EmbossIsa::kBaseline);
}

}  // namespace zor::gradient
