#include "host/crt_rand.h"

#include <atomic>

namespace zor {
namespace {
std::atomic<uint32_t> gState{1};
}

int crtRand() {
    uint32_t state = gState.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!gState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void resetCrtRand() { gState.store(1, std::memory_order_relaxed); }

}  // namespace zor
