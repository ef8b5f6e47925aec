#include "effects/gradient/emboss.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "effects/gradient/emboss_kernels.h"
#include "effects/gradient/emboss_passes.h"
#include "host/mix.h"
#include "host/parallel.h"

namespace zor::gradient {
namespace {

bool overlaps(const uint8_t* a, const uint8_t* b, size_t bytes) {
    return std::less<const uint8_t*>{}(a, b + bytes) && std::less<const uint8_t*>{}(b, a + bytes);
}

// Blocks of rows of about this many bytes: enough rows that greying a block's two edge rows ahead
// is a small part of its work, small enough that every thread gets several blocks.
constexpr size_t kBlockBytes = size_t(128) << 10;

// One pass over the frame instead of three, in fixed blocks of rows. A first loop greys every
// block's first and last rows, which the neighbouring blocks read; then each block greys, filters and
// mixes its rows while they are in cache. A row's mix needs only that row of the greyed input and of
// the work image, and the filter of a row only the grey values of its neighbours, so the bytes are
// those of the grey pass, the filter and the mix run one after the other, whoever runs which block.
void embossAndMix(const EmbossRows& f, const EmbossBlockSteps& steps) {
    const ptrdiff_t rowsPerBlock = std::max<ptrdiff_t>(2, ptrdiff_t(kBlockBytes / std::max<size_t>(f.rowBytes, 1)));
    const size_t blocks = size_t((f.rows + rowsPerBlock - 1) / rowsPerBlock);
    const auto block = [&f, rowsPerBlock](size_t i) {
        const ptrdiff_t begin = ptrdiff_t(i) * rowsPerBlock;
        return EmbossRowRange{begin, std::min(begin + rowsPerBlock, f.rows)};
    };
    parallelFor(blocks, 2 * f.rowBytes, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) steps.greyEdges(f, block(i));
    });
    parallelFor(blocks, size_t(rowsPerBlock) * f.rowBytes, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) steps.stream(f, block(i));
    });
}

}  // namespace

void renderEmboss(const FrameContext& ctx, Isa isa) {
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
                              amount};
        return embossAndMix(rows, embossBlockSteps(b, isa));
    }

    // A host's record may hand the same pixels as input and output: then every step must finish
    // on the whole frame before the next one starts, and the mix works in place.
    convertToGrey(in, width, height, b);
    applyEmbossKernel(in, work, width, height, b, embossKernel);
    mixFxAmount(out, in, work, width, height, b, amount, true);
}

void renderEmboss(const FrameContext& ctx) {
    renderEmboss(ctx, bestIsa());
}

}  // namespace zor::gradient
