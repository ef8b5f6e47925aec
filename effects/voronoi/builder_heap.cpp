/*
 * Supplies the default builder heap by passing each call straight to malloc, realloc and free.
 */
#include "effects/voronoi/builder_heap.h"

#include <cstdlib>

namespace zor::voronoi {

namespace {
void* systemAllocate(size_t bytes) { return std::malloc(bytes); }
void* systemReallocate(void* block, size_t bytes) { return std::realloc(block, bytes); }
void systemRelease(void* block) { std::free(block); }
}  // namespace

// The initialiser order follows the BuilderHeap fields: allocate, reallocate, release.
const BuilderHeap kSystemHeap = {systemAllocate, systemReallocate, systemRelease};

}  // namespace zor::voronoi
