// The runtime's pseudo-random source as the effects expect it: integers 0..32767 from the linear
// congruential generator of the Windows C runtime, unseeded (state 1), so that every platform draws
// the same sequence. One state per thread, starting from 1 on each, as the Windows multithreaded
// runtime keeps it: a host thread sees the same sequence however other threads draw.
#pragma once

#include <cstdint>

namespace zor {

constexpr int kCrtRandMax = 32767;

int crtRand();

// Tests only: put the calling thread's generator back to its unseeded state.
void resetCrtRand();

}  // namespace zor
