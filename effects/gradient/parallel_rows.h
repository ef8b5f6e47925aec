// When the lighting effects split a frame's rows among threads. Every row is computed the same way
// on any thread, so this changes the time only, never a byte.
#pragma once

#include <cstddef>

namespace zor::gradient {

// Below this many pixels a frame is handled on the calling thread: forking and joining a team costs
// more than the rows it would share.
inline constexpr size_t kMinPixelsToFork = 16384;

inline bool worthForking(size_t width, size_t height) { return width * height >= kMinPixelsToFork; }

}  // namespace zor::gradient
