// Whole-frame copies of the frame entry points. A large frame is copied in contiguous blocks by a
// team of threads, which moves more bytes per second than one thread can; the bytes are the same.
#pragma once

#include <cstddef>

namespace zor {

void copyFrame(void* dst, const void* src, size_t bytes);
void clearFrame(void* dst, size_t bytes);

}  // namespace zor
