// The four lighting plug-ins' whole code-3 path (copies into the slots, luminance plane, row loop,
// mix, copy back) on one thread and on all, beside one plain memcpy of the same frame: the ratio of
// the times reads as frame copies per frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cstring>
#include <vector>

#include "host/dispatch.h"
#include "plugins/ZorGlossy1/plugin.h"
#include "plugins/ZorRimLights1/plugin.h"
#include "plugins/ZorRimLights2/plugin.h"
#include "plugins/ZorRimLights3/plugin.h"

namespace zor {
namespace {

// A picture with edges of every strength: smooth ramps, a checker of steps and some noise.
struct Frame {
    explicit Frame(const benchmark::State& state)
        : width(uint32_t(state.range(0))), height(uint32_t(state.range(1))), depth(uint32_t(state.range(2))),
          bytes(size_t(width) * height * (depth == 2 ? 4 : 3)), input(bytes), output(bytes, 0) {
        uint32_t noise = 1;
        const size_t b = depth == 2 ? 4 : 3;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (size_t c = 0; c < b; ++c) {
                    noise = noise * 1664525u + 1013904223u;
                    const uint32_t ramp = (x + 2 * y + 60 * uint32_t(c)) & 0xFF;
                    const uint32_t step = ((x / 24 + y / 16) & 1) * 90;
                    input[(size_t(y) * width + x) * b + c] = uint8_t((ramp + step + (noise >> 28)) & 0xFF);
                }
    }
    uint32_t width, height, depth;
    size_t bytes;
    std::vector<uint8_t> input, output;
};

using Threads = zor::bench::ThreadCount;

void BM_Memcpy(benchmark::State& state) {
    Frame f(state);
    zor::bench::timeFrameCopy(state, f.input.data(), f.output.data(), f.bytes);
}

// Code 3 with the default parameters. The picture is put back before every call, outside the
// timing, so that each call lights the same edges rather than its own previous output.
template <class Plugin>
void BM_ProcessFrame(benchmark::State& state) {
    Frame f(state);
    Threads threads(int(state.range(3)));
    VideoFormatRecord format{f.width, f.height, f.depth, 1};
    void* obj = dispatch<Plugin>(kInstantiate, plugPointer(&format), nullptr).svalue;
    std::vector<uint8_t> frame(f.input);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame.data(), f.input.data(), f.bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(dispatch<Plugin>(kProcessFrame, plugPointer(frame.data()), obj).ivalue);
        benchmark::ClobberMemory();
    }
    dispatch<Plugin>(kReleaseInstance, plugInt(0), obj);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

void frameSizes(benchmark::internal::Benchmark* b) {
    for (int depth : {2, 1}) b->Args({1920, 1080, depth});
    b->ArgNames({"w", "h", "depth"});
}

// threads 0 stands for all processors.
void frameSizesAndThreads(benchmark::internal::Benchmark* b) {
    for (int depth : {2, 1})
        for (int threads : {1, 0}) b->Args({1920, 1080, depth, threads});
    b->ArgNames({"w", "h", "depth", "threads"});
}

BENCHMARK(BM_Memcpy)->Apply(frameSizes);
BENCHMARK(BM_ProcessFrame<RimLights1>)->Name("BM_RimLights1")->Apply(frameSizesAndThreads)->UseRealTime();
BENCHMARK(BM_ProcessFrame<RimLights2>)->Name("BM_RimLights2")->Apply(frameSizesAndThreads)->UseRealTime();
BENCHMARK(BM_ProcessFrame<RimLights3>)->Name("BM_RimLights3")->Apply(frameSizesAndThreads)->UseRealTime();
BENCHMARK(BM_ProcessFrame<Glossy1>)->Name("BM_Glossy1")->Apply(frameSizesAndThreads)->UseRealTime();

}  // namespace
}  // namespace zor

BENCHMARK_MAIN();
