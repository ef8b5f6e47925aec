// The two whole-frame emboss passes, each a parallel loop over the inner rows. Neither reads what it
// writes, so rows may be taken in any order and by any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/gradient/emboss_kernels.h"

namespace zor::gradient {

// Byte 0 of every inner pixel (rows and columns 1 .. n - 2) becomes its grey value, in place. Frames
// narrower or lower than 3 pixels have no inner pixel and stay as they are. bytesPerPixel is 3 or 4.
void convertToGrey(uint8_t* pixels, uint32_t nWidth, uint32_t nHeight, uint32_t bytesPerPixel);

// Every inner pixel of work from byte 0 of the input's 3 x 3 neighbourhood weighted by
// embossKernel (one of kEmbossKernels), plus 128, clamped; byte 3 of 4-byte pixels is the input's
// alpha. The border of work is never written. Runs after convertToGrey has finished every row.
void applyEmbossKernel(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                       uint32_t bytesPerPixel, const EmbossKernel& embossKernel);

}  // namespace zor::gradient
