// The four emboss weight sets and the choice between them. Each set has one weight 2 and two
// weights -1 (one on the centre) and sums to 0, so a flat area comes out at the 128 bias; the
// filter itself uses only those three taps (EmbossTaps), which gives the same sum as all nine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "effects/frame.h"

namespace zor::gradient {

// Nine weights over the 3 x 3 neighbourhood, row by row in memory order: k0..k2 weigh the row
// stored just before the pixel's, k3..k5 its own row, k6..k8 the row stored just after.
using EmbossKernel = std::array<int32_t, 9>;

inline constexpr size_t kEmbossKernelCount = 4;

// Indexed by direction index d - 1.
inline constexpr EmbossKernel kEmbossKernels[kEmbossKernelCount] = {
    EmbossKernel{2, 0, 0, 0, -1, 0, 0, 0, -1},
    EmbossKernel{0, 2, 0, 0, -1, 0, -1, 0, 0},
    EmbossKernel{-1, 0, 0, 0, -1, 0, 0, 0, 2},
    EmbossKernel{0, -1, 0, 0, -1, 0, 2, 0, 0},
};

inline constexpr size_t kEmbossCentre = 4;

// The two taps besides the centre: where the weight 2 sits and where the other weight -1 sits,
// as positions 0..8 of the neighbourhood.
struct EmbossTaps {
    size_t nPositive = 0;
    size_t nNegative = 0;
};

constexpr bool hasEmbossShape(const EmbossKernel& kernel) {
    int positives = 0, negatives = 0, sum = 0;
    for (size_t i = 0; i < kernel.size(); ++i) {
        sum += kernel[i];
        if (kernel[i] == 2) ++positives;
        else if (kernel[i] == -1) ++negatives;
        else if (kernel[i] != 0) return false;
    }
    return positives == 1 && negatives == 2 && kernel[kEmbossCentre] == -1 && sum == 0;
}

constexpr EmbossTaps embossTaps(const EmbossKernel& kernel) {
    EmbossTaps taps;
    for (size_t i = 0; i < kernel.size(); ++i) {
        if (kernel[i] == 2) taps.nPositive = i;
        if (kernel[i] == -1 && i != kEmbossCentre) taps.nNegative = i;
    }
    return taps;
}

constexpr bool allEmbossKernelsHaveTheirShape() {
    for (const EmbossKernel& kernel : kEmbossKernels)
        if (!hasEmbossShape(kernel)) return false;
    return true;
}
static_assert(allEmbossKernelsHaveTheirShape(), "the emboss filter relies on the three-tap form");

// Direction index d in 1..4: trunc(3 x Direction) + 1, or trunc(3 x (1 - Direction)) + 1 when the
// host's orientation is 2 (rows stored bottom-up), all in 32-bit float. A NaN Direction maps to 0
// in the truncation and so selects d = 1 in either orientation.
inline uint32_t embossDirection(float direction, uint32_t nOrientation) {
    float value = nOrientation == 2 ? 1.0f - direction : direction;
    // The frame's clamp already keeps the value in 0..1; bounding it again keeps any caller's
    // value inside the table and leaves NaN to scaleParam.
    if (value > 1.0f) value = 1.0f;
    if (value < 0.0f) value = 0.0f;
    return uint32_t(scaleParam(value, 3.0f)) + 1;
}

inline const EmbossKernel& embossKernelFor(uint32_t d) { return kEmbossKernels[d - 1]; }

}  // namespace zor::gradient
