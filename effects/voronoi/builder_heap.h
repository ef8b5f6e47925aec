// Where the Voronoi builder takes its memory. A builder uses the C heap; tests hand one a heap that
// counts or refuses blocks, to see that every block comes back and that shortages end cleanly.
#pragma once

#include <cstddef>

namespace zor::voronoi {

struct BuilderHeap {
    void* (*allocate)(size_t bytes);                // null when no block is available
    void* (*reallocate)(void* block, size_t bytes);  // null, leaving the block as it was, on failure
    void (*release)(void* block);
};

// malloc, realloc and free.
extern const BuilderHeap kSystemHeap;

}  // namespace zor::voronoi
