// The random gates of the input-driven Voronoi effects: the table of gate values, the random scan
// start, the pre-fill of the site arrays and the noise accumulator that decides when the start
// jumps. Every value comes from crtRand() (0..32767), in the order the callers draw them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::voronoi {

// table[i] = (r * 255) / 32767 for one draw r per entry, in index order: 0..255, 255 only for
// r = 32767.
void fillRandomTable(uint8_t* table, size_t count);

// ((r * range) / 32767) mod range for one draw r: 0..range-1, and r = 32767 wraps to 0.
int32_t drawRandomStart(int32_t range);

// x[i] = rand() mod width, then y[i] = rand() mod height, for each i. No frame reads these values;
// the fill advances the random sequence by two draws per entry. A zero width or height still
// draws both values and stores 0 instead of dividing by zero.
void prefillSites(float* x, float* y, size_t count, uint32_t width, uint32_t height);

// One frame of the noise accumulator: M = (noise * 2 + 0.001) + accumulator in floats. Returns
// true when M reaches 1 (the accumulator restarts at 0 and the caller draws a new start);
// otherwise the accumulator keeps M.
bool advanceNoise(float& accumulator, float noise);

}  // namespace zor::voronoi
