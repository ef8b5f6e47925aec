// The runtime's pseudo-random source as the effects expect it: integers 0..32767 from the linear
// congruential generator of the Windows C runtime, unseeded (state 1), so that every platform draws
// the same sequence. One state for the whole library, as the runtime's own; safe to call from
// instances running on several threads.
#pragma once

#include <cstdint>

namespace zor {

constexpr int kCrtRandMax = 32767;

int crtRand();

// Tests only: put the generator back to its unseeded state.
void resetCrtRand();

}  // namespace zor
