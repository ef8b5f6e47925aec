// Pieces every benchmark program shares: the yardstick of one plain frame copy, and a thread
// count set for one benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/thread_limit.h"

namespace zor::bench {

// One memcpy of the frame per iteration: the yardstick every figure is compared with.
inline void timeFrameCopy(benchmark::State& state, const uint8_t* src, uint8_t* dst, size_t bytes) {
    for (auto _ : state) {
        std::memcpy(dst, src, bytes);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Sets the thread count for one benchmark (0: every processor) and puts the previous one back.
using ThreadCount = test::ThreadLimit;

}  // namespace zor::bench
