// Pieces every benchmark program shares: the yardstick of one plain frame copy, and a thread
// count set for one benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/parallel.h"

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
class ThreadCount {
public:
    explicit ThreadCount(int64_t count) : previous_(parallelThreadLimit()) {
        setParallelThreadLimit(count > 0 ? size_t(count) : 0);
    }
    ~ThreadCount() { setParallelThreadLimit(previous_); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    size_t previous_;
};

}  // namespace zor::bench
