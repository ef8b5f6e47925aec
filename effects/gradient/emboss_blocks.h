// The emboss frame step on one block of rows, in two steps: first the grey values of the block's
// first and last inner rows (which the neighbouring blocks read), done for every block before any
// block takes the second, then the block streamed row by row (grey the row below, filter the row,
// mix it).
// Each step exists for the baseline instruction set and, where host/cpu_features.h builds AVX2
// variants, for AVX2; the integer arithmetic makes both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/gradient/emboss_rows.h"
#include "host/cpu_features.h"

namespace zor::gradient {

// One frame as the block steps see it. The output must share no memory with the input or the work.
struct EmbossRows {
    uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    uint8_t* work = nullptr;
    uint32_t width = 0;
    ptrdiff_t rows = 0;
    size_t rowBytes = 0;
    ptrdiff_t positive = 0;  // byte offsets of the two outer taps from the centre pixel
    ptrdiff_t negative = 0;
    uint32_t amount = 0;
};

struct EmbossRowRange {
    ptrdiff_t begin = 0;
    ptrdiff_t end = 0;
};

using EmbossBlockStep = void (*)(const EmbossRows&, EmbossRowRange);

struct EmbossBlockSteps {
    EmbossBlockStep greyEdges;
    EmbossBlockStep stream;
};

// The steps for 3- or 4-byte pixels in one instruction set, which must be available (isaAvailable).
const EmbossBlockSteps& embossBlockSteps(uint32_t bytesPerPixel, Isa isa);

}  // namespace zor::gradient
