// ZorRelief1's whole code-3 path (copies into the slots, the emboss, the mix, the copy back) and its
// effect body alone, on one thread and on several, beside one plain memcpy of the same frame: the
// ratio of the times reads as frame copies per frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cstring>
#include <vector>

#include "plugins/ZorRelief1/plugin.h"

namespace zor {
namespace {

struct Frame {
    explicit Frame(const benchmark::State& state)
        : width(uint32_t(state.range(0))), height(uint32_t(state.range(1))), depth(uint32_t(state.range(2))),
          bytes(size_t(width) * height * (depth == 2 ? 4 : 3)), input(bytes), output(bytes, 0) {
        for (size_t i = 0; i < bytes; ++i) input[i] = uint8_t(i * 37 + (i >> 7) * 11 + (i >> 13));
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

// The three frame copies that code 3 makes around any effect (the frame into input and output
// slot 0, output slot 0 back into the frame): the floor under BM_ProcessFrame.
void BM_FrameCopiesOfCode3(benchmark::State& state) {
    Frame f(state);
    std::vector<uint8_t> in(f.bytes), out(f.bytes);
    for (auto _ : state) {
        std::memcpy(in.data(), f.input.data(), f.bytes);
        std::memcpy(out.data(), f.input.data(), f.bytes);
        std::memcpy(f.input.data(), out.data(), f.bytes);
        benchmark::DoNotOptimize(f.input.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

void setParameter(void* obj, uint32_t index, float value) {
    ParamSetRecord record{};
    record.nIndex = index;
    record.value = plugFloat(value);
    dispatch<Relief1>(kStoreParameter, plugPointer(&record), obj);
}

// Code 3 with Direction 1 and FX Amount fx/100 (1, the default, makes the mix a copy of the
// emboss; other amounts compute it). Each call takes the previous call's output as its frame; no
// step depends on the picture, so every call costs the same.
void BM_ProcessFrame(benchmark::State& state) {
    Frame f(state);
    Threads threads(int(state.range(3)));
    VideoFormatRecord format{f.width, f.height, f.depth, 1};
    void* obj = dispatch<Relief1>(kInstantiate, plugPointer(&format), nullptr).svalue;
    setParameter(obj, gradient::kEmbossFxAmount, float(state.range(4)) / 100.0f);
    std::vector<uint8_t> frame(f.input);
    // The first frame allocates the slots' pixel buffers and touches the work image's pages for the
    // first time; a stream of frames pays that once, so it stays out of the timing.
    dispatch<Relief1>(kProcessFrame, plugPointer(frame.data()), obj);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatch<Relief1>(kProcessFrame, plugPointer(frame.data()), obj).ivalue);
        benchmark::ClobberMemory();
    }
    dispatch<Relief1>(kReleaseInstance, plugInt(0), obj);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

// The effect body alone on views of the frame, Direction 1 and FX Amount fx/100.
void BM_RenderEmboss(benchmark::State& state) {
    Frame f(state);
    Threads threads(int(state.range(3)));
    const uint32_t b = f.depth == 2 ? 4 : 3;
    std::vector<uint8_t> input(f.input), work(f.bytes, 0);
    const float params[2] = {float(state.range(4)) / 100.0f, 1.0f};
    FrameContext ctx;
    ctx.format = FrameFormat{f.width, f.height, b, 1};
    ctx.input = ImageView{input.data(), f.width, f.height, b};
    ctx.output = ImageView{f.output.data(), f.width, f.height, b};
    ctx.work = ImageView{work.data(), f.width, f.height, b};
    ctx.params = params;
    gradient::renderEmboss(ctx);
    for (auto _ : state) {
        gradient::renderEmboss(ctx);
        benchmark::DoNotOptimize(f.output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

void frameSizes(benchmark::internal::Benchmark* b) {
    for (int depth : {2, 1}) b->Args({1920, 1080, depth});
    b->ArgNames({"w", "h", "depth"});
}

void frameSizesAndThreads(benchmark::internal::Benchmark* b) {
    for (int depth : {2, 1})
        for (int fx : {100, 50})
            for (int threads : {1, 4, 8}) b->Args({1920, 1080, depth, threads, fx});
    b->ArgNames({"w", "h", "depth", "threads", "fx"});
}

BENCHMARK(BM_Memcpy)->Apply(frameSizes);
BENCHMARK(BM_FrameCopiesOfCode3)->Apply(frameSizes);
BENCHMARK(BM_ProcessFrame)->Apply(frameSizesAndThreads)->UseRealTime();
BENCHMARK(BM_RenderEmboss)->Apply(frameSizesAndThreads)->UseRealTime();

}  // namespace
}  // namespace zor

BENCHMARK_MAIN();
