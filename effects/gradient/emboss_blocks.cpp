#include "effects/gradient/emboss_blocks.h"

#include <algorithm>
#include <cstring>

namespace zor::gradient {
namespace {

// The block's first and last rows that are inner rows of the frame; first > last when it has none.
struct InnerRows {
    ptrdiff_t first, last;
};

inline InnerRows innerRows(const EmbossRows& f, EmbossRowRange block) {
    if (f.width < 3 || f.rows < 3) return {1, 0};
    return {std::max<ptrdiff_t>(block.begin, 1), std::min<ptrdiff_t>(block.end, f.rows - 1) - 1};
}

template <uint32_t B>
inline void greyEdges(const EmbossRows& f, EmbossRowRange block) {
    const InnerRows inner = innerRows(f, block);
    if (inner.first > inner.last) return;
    embossGreyRow<B>(f.in + size_t(inner.first) * f.rowBytes, f.width);
    if (inner.last != inner.first) embossGreyRow<B>(f.in + size_t(inner.last) * f.rowBytes, f.width);
}

// Row r of the output from row r of the greyed input and of the work image, filtering it first when
// it is an inner row. Amounts 0 and 255 reduce the mix of the inner pixels to copies of the greyed
// input or of the filtered pixels; the border pixels always go through the mix.
template <uint32_t B>
inline void finishRow(const EmbossRows& f, ptrdiff_t r) {
    const size_t offset = size_t(r) * f.rowBytes;
    uint8_t* out = f.out + offset;
    uint8_t* work = f.work + offset;
    const uint8_t* in = f.in + offset;
    const bool inner = f.width >= 3 && r > 0 && r < f.rows - 1;
    if (!inner) return embossMixRow<B>(out, in, work, f.width, f.amount);
    embossRow<B>(in, work, f.amount == 255 ? out : nullptr, f.width, f.positive, f.negative);
    if (f.amount == 0) return void(std::memcpy(out, in, f.rowBytes));
    if (f.amount != 255) return embossMixRow<B>(out, in, work, f.width, f.amount);
    const size_t last = f.rowBytes - B;
    embossMixRow<B>(out, in, work, 1, f.amount);
    embossMixRow<B>(out + last, in + last, work + last, 1, f.amount);
}

// Every inner row of the block except its first and last is greyed just before the row above it
// is filtered, which is the first time it is read.
template <uint32_t B>
inline void stream(const EmbossRows& f, EmbossRowRange block) {
    const InnerRows inner = innerRows(f, block);
    for (ptrdiff_t r = block.begin; r < block.end; ++r) {
        const ptrdiff_t below = r + 1;
        if (below > inner.first && below < inner.last) embossGreyRow<B>(f.in + size_t(below) * f.rowBytes, f.width);
        finishRow<B>(f, r);
    }
}

template <uint32_t B>
const EmbossBlockSteps kBaselineSteps{greyEdges<B>, stream<B>};

// The same steps compiled for AVX2: flatten pulls the row loops into these functions, where the
// vectoriser may use 256-bit registers.
#ifdef ZOR_AVX2_VARIANTS
template <uint32_t B>
ZOR_TARGET_AVX2 __attribute__((flatten)) void greyEdgesAvx2(const EmbossRows& f, EmbossRowRange block) {
    greyEdges<B>(f, block);
}

template <uint32_t B>
ZOR_TARGET_AVX2 __attribute__((flatten)) void streamAvx2(const EmbossRows& f, EmbossRowRange block) {
    stream<B>(f, block);
}

template <uint32_t B>
const EmbossBlockSteps kAvx2Steps{greyEdgesAvx2<B>, streamAvx2<B>};
#endif

}  // namespace

const EmbossBlockSteps& embossBlockSteps(uint32_t bytesPerPixel, Isa isa) {
#ifdef ZOR_AVX2_VARIANTS
    if (isa == Isa::kAvx2) return bytesPerPixel == 4 ? kAvx2Steps<4> : kAvx2Steps<3>;
#else
    (void)isa;
#endif
    return bytesPerPixel == 4 ? kBaselineSteps<4> : kBaselineSteps<3>;
}

}  // namespace zor::gradient
