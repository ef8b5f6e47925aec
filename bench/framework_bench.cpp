// What the frame entry points cost around an effect that does nothing: codes 3 and 14 beside one
// plain memcpy of the same frame, so that the ratio of their times reads as frame copies per call.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "host/dispatch.h"
#include "host/mix.h"

namespace zor {
namespace {

inline constexpr ParamDefRecord kIdleParams[] = {ParamDefRecord{1.0f, "FX Amount"}};
inline constexpr PluginTables kIdleTables = {makeInfo("idl1", "Idle", kPluginTypeEffect), 1, "Idle",
                                             "Idle version 3.1", kIdleParams, kStandardCaps};

struct IdlePlugin {
    struct State {};
    static constexpr const PluginTables& tables = kIdleTables;
    static bool renderFrame(State&, const FrameContext&) { return true; }
};

struct Frame {
    Frame(benchmark::State& state)
        : width(uint32_t(state.range(0))), height(uint32_t(state.range(1))), depth(uint32_t(state.range(2))),
          bytes(size_t(width) * height * (depth == 2 ? 4 : 3)), input(bytes, 17), output(bytes, 0) {}
    uint32_t width, height, depth;
    size_t bytes;
    std::vector<uint8_t> input, output;
};

void BM_Memcpy(benchmark::State& state) {
    Frame f(state);
    zor::bench::timeFrameCopy(state, f.input.data(), f.output.data(), f.bytes);
}

template <uint32_t kCode>
void BM_Entry(benchmark::State& state) {
    Frame f(state);
    VideoFormatRecord format{f.width, f.height, f.depth, 1};
    void* obj = dispatch<IdlePlugin>(kInstantiate, plugPointer(&format), nullptr).svalue;
    void* inputs[1] = {f.input.data()};
    FrameCopyRecord record{1, inputs, f.output.data()};
    void* arg = kCode == kProcessFrame ? static_cast<void*>(f.input.data()) : static_cast<void*>(&record);
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatch<IdlePlugin>(kCode, plugPointer(arg), obj).ivalue);
        benchmark::ClobberMemory();
    }
    const double callSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count() /
                               double(state.iterations());
    dispatch<IdlePlugin>(kReleaseInstance, plugInt(0), obj);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
    // The call's time in single-threaded frame copies: the fastest of a few plain copies of the
    // same frame, taken after the run, is the unit.
    double copySeconds = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(f.output.data(), f.input.data(), f.bytes);
        benchmark::ClobberMemory();
        copySeconds =
            std::min(copySeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frame_copies"] = callSeconds / copySeconds;
}

// The FX Amount mix alone at an intermediate amount, on the calling thread's team.
void BM_Mix(benchmark::State& state) {
    Frame f(state);
    std::vector<uint8_t> effect(f.bytes, 200);
    const uint32_t b = f.depth == 2 ? 4 : 3;
    for (auto _ : state) {
        mixFxAmount(f.output.data(), f.input.data(), effect.data(), f.width, f.height, b, 128, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int depth : {1, 2}) {
        b->Args({640, 480, depth});
        b->Args({1920, 1080, depth});
    }
    b->ArgNames({"w", "h", "depth"});
}

BENCHMARK(BM_Memcpy)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_Mix)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_Entry<kProcessFrame>)->Name("BM_ProcessFrame")->Apply(sizes)->UseRealTime();
BENCHMARK(BM_Entry<kProcessFrameCopy>)->Name("BM_ProcessFrameCopy")->Apply(sizes)->UseRealTime();

}  // namespace
}  // namespace zor

BENCHMARK_MAIN();
