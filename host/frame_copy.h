// Whole-frame copies of the frame entry points. A large frame is copied in blocks of pages by the
// thread pool, which moves more bytes per second than one thread can; the bytes are the same.
#pragma once

#include <cstddef>

namespace zor {

void copyFrame(void* dst, const void* src, size_t bytes);
void clearFrame(void* dst, size_t bytes);

}  // namespace zor
