// The one parallel loop of the plug-ins. A loop over count items is cut into blocks that the calling
// thread and the library's pool of worker threads claim one at a time, so the work goes to whichever
// threads are running: a worker that the scheduler has set aside claims nothing and holds nothing up.
// No block ever waits for another; a loop may end up running on the calling thread alone, and every
// body must give the same bytes whichever thread runs which block, in whatever order.
#pragma once

#include <cstddef>

namespace zor {

// Loops that touch less than this many bytes run on the calling thread: waking workers would cost
// more than they save.
inline constexpr size_t kParallelMinBytes = size_t(64) << 10;

using BlockFunction = void (*)(const void* body, size_t begin, size_t end);

// Runs run(body, begin, end) over blocks covering [0, count) and returns when every block is done.
void runParallel(size_t count, size_t bytesPerItem, BlockFunction run, const void* body);

// body(begin, end) for consecutive ranges of items covering [0, count). bytesPerItem is what one item
// costs, in bytes read or written (or the byte count of work as heavy); it decides whether the loop
// is worth sharing and how finely it is cut.
template <class Body>
void parallelFor(size_t count, size_t bytesPerItem, const Body& body) {
    runParallel(
        count, bytesPerItem,
        [](const void* b, size_t begin, size_t end) { (*static_cast<const Body*>(b))(begin, end); }, &body);
}

// Whether parallelFor would share a loop of this size among threads now, rather than run it on the
// calling thread: for the few loops that pick a cheaper serial form of their work when it would not.
bool runsInParallel(size_t count, size_t bytesPerItem);

// The threads a loop may use now, the calling thread included: the CPUs this process may run on,
// capped by OMP_NUM_THREADS when it is set and by setParallelThreadLimit.
size_t parallelThreads();

// Caps the threads of every later loop (0 lifts the cap); tests and benchmarks compare one thread
// with many through it. The pool keeps its workers; those above the cap claim nothing.
void setParallelThreadLimit(size_t threads);
size_t parallelThreadLimit();

}  // namespace zor
