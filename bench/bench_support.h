// Pieces every benchmark program shares: the yardstick of one plain frame copy, and a thread
// count set for one benchmark.
#pragma once

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdint>
#include <cstring>
#include <vector>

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
    explicit ThreadCount(int count) : previous_(omp_get_max_threads()) {
        omp_set_num_threads(count > 0 ? count : omp_get_num_procs());
    }
    ~ThreadCount() { omp_set_num_threads(previous_); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    int previous_;
};

}  // namespace zor::bench
