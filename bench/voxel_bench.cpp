// ZorCubes1 at 1920x1080: the full code-3 path (slot copies, column walk, mix, copy back), the
// column walk alone, and one memcpy of the same frame as the yardstick, all in one run.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/voxel/extrude_columns.h"
#include "effects/voxel/voxel_frame.h"
#include "host/mix.h"
#include "plugins/ZorCubes1/plugin.h"

namespace {

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;

// A camera-like frame: smooth gradients, soft blobs and a little noise, so that bars rise and fall
// as they do on video rather than on white noise.
std::vector<uint8_t> videoLikeFrame(uint32_t bpp) {
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * bpp);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const double fx = x / double(kWidth), fy = y / double(kHeight);
            const double blob = std::sin(fx * 9.0) * std::cos(fy * 7.0) + std::sin((fx + fy) * 23.0) * 0.3;
            const double base = 120.0 + 90.0 * blob + double((noise >> 16) & 15) - 8.0;
            uint8_t* p = frame.data() + (size_t(y) * kWidth + x) * bpp;
            for (uint32_t c = 0; c < 3; ++c) {
                const double v = base + 40.0 * std::sin(fx * 5.0 + c * 2.0 + fy * 3.0);
                p[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            if (bpp == 4) p[3] = 255;
        }
    }
    return frame;
}

// Args: bytes per pixel.
void Memcpy(benchmark::State& state) {
    const uint32_t bpp = uint32_t(state.range(0));
    const std::vector<uint8_t> src = videoLikeFrame(bpp);
    std::vector<uint8_t> dst(src.size());
    zor::bench::timeFrameCopy(state, src.data(), dst.data(), src.size());
}

// Args: bytes per pixel, Voxel Height x 10 (6 is the default 0.6), threads (0: all).
void ProcessFrame(benchmark::State& state) {
    const uint32_t bpp = uint32_t(state.range(0));
    const float voxelHeight = float(state.range(1)) / 10.0f;
    zor::bench::ThreadCount threads(state.range(2));
    zor::VideoFormatRecord format{kWidth, kHeight, bpp == 4 ? 2u : 1u, 1};
    void* instance = zor::dispatch<zor::Cubes1>(zor::kInstantiate, zor::plugPointer(&format), nullptr).svalue;
    zor::ParamSetRecord set{};
    set.nIndex = zor::voxel::kVoxelHeight;
    set.value = zor::plugFloat(voxelHeight);
    zor::dispatch<zor::Cubes1>(zor::kStoreParameter, zor::plugPointer(&set), instance);
    const std::vector<uint8_t> source = videoLikeFrame(bpp);
    std::vector<uint8_t> frame(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame.data(), source.data(), source.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            zor::dispatch<zor::Cubes1>(zor::kProcessFrame, zor::plugPointer(frame.data()), instance));
        benchmark::ClobberMemory();
    }
    zor::dispatch<zor::Cubes1>(zor::kReleaseInstance, zor::plugInt(0), instance);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// The column walk alone. Args: bytes per pixel, Voxel Height x 10, threads (0: all).
void ExtrudeColumns(benchmark::State& state) {
    const uint32_t bpp = uint32_t(state.range(0));
    zor::bench::ThreadCount threads(state.range(2));
    const float params[zor::voxel::kVoxelParamCount] = {float(state.range(1)) / 10.0f, 0.0f, 0.0f, 1.0f};
    const zor::voxel::VoxelFrameIntegers f = zor::voxel::voxelFrameIntegers(params, 1);
    const std::vector<uint8_t> source = videoLikeFrame(bpp);
    std::vector<uint8_t> work(source.size());
    for (auto _ : state) {
        zor::voxel::extrudeColumns(source.data(), kWidth, kHeight, bpp, f.nVoxelHeight, f.nAlphaIndex, f.fFlip,
                                   work.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// The framework's FX Amount mix of one frame, on the calling thread. Args: bytes per pixel.
void Mix(benchmark::State& state) {
    const uint32_t bpp = uint32_t(state.range(0));
    const std::vector<uint8_t> input = videoLikeFrame(bpp);
    std::vector<uint8_t> work(input.size(), 77), output(input.size());
    for (auto _ : state) {
        zor::mixFxAmount(output.data(), input.data(), work.data(), kWidth, kHeight, bpp, 255, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void frameArgs(benchmark::internal::Benchmark* b) {
    for (int bpp : {4, 3})
        for (int height : {6, 10})
            for (int threads : {1, 0}) b->Args({bpp, height, threads});
}

// On a shared machine the fastest repetition is the least disturbed one; report it beside the
// median (run with --benchmark_repetitions=N).
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(Memcpy)->Arg(4)->Arg(3)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessFrame)
    ->Apply(frameArgs)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Mix)->Arg(4)->Arg(3)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtrudeColumns)
    ->Apply(frameArgs)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
