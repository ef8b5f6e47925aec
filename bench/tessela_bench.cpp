// The three Voronoi plug-ins through their full code-3 path (slot copies, effect, mix, copy back)
// at 640x480 and 1920x1080, 32-bit, default parameters, on a generated natural-looking scene; the
// stages of a ZorTessela2 frame on their own (scan, sweep, drawing, clear and mix, the frame
// copies of code 3); frei0r's emboss filter on the same frame in the same run; and one memcpy of a
// frame as the yardstick. Counters: sites (or particles) and segments of the last frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/frei0r_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/mix.h"
#include "host/frame_copy.h"
#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/site_scan.h"
#include "host/crt_rand.h"
#include "plugins/ZorTessela1/plugin.h"
#include "plugins/ZorTessela2/plugin.h"
#include "plugins/ZorTessela3/plugin.h"

namespace {

// A camera-like scene: a sky-to-ground gradient, a few soft discs and boxes of other colours, and
// a fine grain, so that luminance covers the whole range in patches as it does on video.
std::vector<uint8_t> naturalScene(uint32_t w, uint32_t h, uint32_t bpp) {
    std::vector<uint8_t> frame(size_t(w) * h * bpp);
    uint32_t grain = 2463534242u;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const double fx = double(x) / w, fy = double(y) / h;
            double rgb[3] = {70.0 + 150.0 * (1.0 - fy), 90.0 + 120.0 * (1.0 - fy), 150.0 + 90.0 * (1.0 - fy)};
            if (fy > 0.62) {  // ground
                rgb[0] = 60.0 + 50.0 * std::sin(fx * 17.0) + 30.0 * fy;
                rgb[1] = 90.0 + 40.0 * std::sin(fx * 11.0 + fy * 9.0);
                rgb[2] = 40.0 + 20.0 * fy;
            }
            const double discs[3][5] = {
                {0.25, 0.35, 0.12, 240, 200}, {0.7, 0.5, 0.18, 30, 40}, {0.5, 0.8, 0.1, 200, 90}};
            for (const auto& d : discs) {
                const double dx = (fx - d[0]) * w / h, dy = fy - d[1];
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r < d[2]) {
                    const double soft = std::min(1.0, (d[2] - r) * 40.0);
                    rgb[0] += (d[3] - rgb[0]) * soft;
                    rgb[1] += (d[4] - rgb[1]) * soft;
                    rgb[2] += ((d[3] + d[4]) * 0.5 - rgb[2]) * soft;
                }
            }
            if (fx > 0.05 && fx < 0.15 && fy > 0.3 && fy < 0.9) rgb[0] = rgb[1] = rgb[2] = 15.0;  // a post
            uint8_t* p = frame.data() + (size_t(y) * w + x) * bpp;
            const double noise = double(grain >> 28) - 8.0;
            for (int c = 0; c < 3; ++c) p[2 - c] = uint8_t(std::clamp(rgb[c] + noise, 0.0, 255.0));
            if (bpp == 4) p[3] = 255;
        }
    }
    return frame;
}

template <class Traits>
void* newInstance(uint32_t w, uint32_t h) {
    zor::VideoFormatRecord format{w, h, 2, 1};
    return zor::dispatch<Traits>(zor::kInstantiate, zor::plugPointer(&format), nullptr).svalue;
}

template <class Traits>
void setParam(void* instance, uint32_t index, float value) {
    zor::ParamSetRecord set{};
    set.nIndex = index;
    set.value = zor::plugFloat(value);
    zor::dispatch<Traits>(zor::kStoreParameter, zor::plugPointer(&set), instance);
}

size_t countSegments(zor::voronoi::VoronoiBuilder& builder) {
    size_t n = 0;
    float a, b, c, d;
    builder.startSegmentWalk();
    while (builder.nextSegment(a, b, c, d)) ++n;
    return n;
}

// Args: width, height.
void Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> src = naturalScene(uint32_t(state.range(0)), uint32_t(state.range(1)), 4);
    std::vector<uint8_t> dst(src.size());
    zor::bench::timeFrameCopy(state, src.data(), dst.data(), src.size());
}

// The full code-3 path with default parameters. Args: width, height, threads (0: all).
template <class Traits>
void ProcessFrame(benchmark::State& state) {
    const uint32_t w = uint32_t(state.range(0)), h = uint32_t(state.range(1));
    zor::bench::ThreadCount threads(state.range(2));
    void* instance = newInstance<Traits>(w, h);
    auto* obj = static_cast<zor::PlugObj<Traits>*>(instance);
    const std::vector<uint8_t> source = naturalScene(w, h, 4);
    std::vector<uint8_t> frame(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame.data(), source.data(), source.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(zor::dispatch<Traits>(zor::kProcessFrame, zor::plugPointer(frame.data()), instance));
        benchmark::ClobberMemory();
    }
    state.counters["segments"] = double(countSegments(*obj->effect.pBuilder));
    if constexpr (requires { obj->effect.siteX; }) {
        const auto& s = obj->effect;
        zor::voronoi::ThresholdScan scan{uint32_t(s.randomStart), uint32_t(zor::scaleParam(0.18f, 14.0f)),
                                         uint32_t(zor::scaleParam(0.11f, 255.0f)), false};
        zor::ImageView in{const_cast<uint8_t*>(source.data()), w, h, 4};
        state.counters["sites"] = double(zor::voronoi::scanThresholdSites(
            in, s.randomTable.get(), scan, s.siteX.get(), s.siteY.get(), zor::voronoi::tessela2SiteCapacity(w, h) - 1));
    } else if constexpr (requires { obj->effect.targetX; }) {
        const auto& s = obj->effect;
        zor::voronoi::BandScan scan{uint32_t(s.randomStart), 6, 153, 54};
        zor::ImageView in{const_cast<uint8_t*>(source.data()), w, h, 4};
        state.counters["sites"] =
            double(zor::voronoi::scanBandTargets(in, s.randomTable.get(), scan, s.targetX.get(), s.targetY.get(),
                                                 zor::voronoi::tessela3SiteCapacity(w, h) - 1));
    } else {
        state.counters["particles"] = double(obj->effect.cloud.nParticles);
    }
    zor::dispatch<Traits>(zor::kReleaseInstance, zor::plugInt(0), instance);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// ZorTessela1 with 400 particles and 128 centres (Num Particles and Num GravityCtrs at 1.0).
// Args: width, height, threads (0: all).
void Tessela1Full(benchmark::State& state) {
    const uint32_t w = uint32_t(state.range(0)), h = uint32_t(state.range(1));
    zor::bench::ThreadCount threads(state.range(2));
    void* instance = newInstance<zor::Tessela1>(w, h);
    setParam<zor::Tessela1>(instance, zor::voronoi::kT1NumParticles, 1.0f);
    setParam<zor::Tessela1>(instance, zor::voronoi::kT1NumGravityCentres, 1.0f);
    auto* obj = static_cast<zor::PlugObj<zor::Tessela1>*>(instance);
    std::vector<uint8_t> frame(size_t(w) * h * 4);
    // Let the cloud spread from its spawn sphere before timing.
    for (int i = 0; i < 30; ++i)
        zor::dispatch<zor::Tessela1>(zor::kProcessFrame, zor::plugPointer(frame.data()), instance);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            zor::dispatch<zor::Tessela1>(zor::kProcessFrame, zor::plugPointer(frame.data()), instance));
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = double(obj->effect.cloud.nParticles);
    state.counters["centres"] = double(obj->effect.cloud.nCentres);
    state.counters["segments"] = double(countSegments(*obj->effect.pBuilder));
    zor::dispatch<zor::Tessela1>(zor::kReleaseInstance, zor::plugInt(0), instance);
}

// The stages of one ZorTessela2 frame with default parameters at the given size, each alone.
struct Tessela2Stages {
    uint32_t w, h;
    std::vector<uint8_t> input, work, output;
    std::vector<uint8_t> table;
    std::vector<float> xs, ys;
    size_t sites = 0;
    zor::voronoi::ThresholdScan scan;
    zor::voronoi::VoronoiBuilder builder;
    std::vector<zor::voronoi::SegmentToDraw> segments;

    Tessela2Stages(uint32_t width, uint32_t height)
        : w(width), h(height), input(naturalScene(w, h, 4)), work(input.size()), output(input.size()), table(65536),
          xs(zor::voronoi::tessela2SiteCapacity(w, h)), ys(xs.size()) {
        zor::resetCrtRand();
        for (auto& t : table) t = uint8_t((zor::crtRand() * 255) / 32767);
        scan = {12345, uint32_t(zor::scaleParam(0.18f, 14.0f)), uint32_t(zor::scaleParam(0.11f, 255.0f)), false};
        sites = runScan();
        builder.generate(xs.data(), ys.data(), int32_t(sites), 0.0f, float(w) - 1.0f, 0.0f, float(h) - 1.0f, 0.0f, 1);
    }
    zor::ImageView view(std::vector<uint8_t>& bytes) { return zor::ImageView{bytes.data(), w, h, 4}; }
    size_t runScan() {
        return zor::voronoi::scanThresholdSites(view(input), table.data(), scan, xs.data(), ys.data(), xs.size() - 1);
    }
};

enum Stage : int64_t { kScan, kSweep, kDraw, kClearAndMix, kCopies };

// Args: width, height, stage, threads (0: all).
void Tessela2Stage(benchmark::State& state) {
    zor::bench::ThreadCount threads(state.range(3));
    Tessela2Stages s(uint32_t(state.range(0)), uint32_t(state.range(1)));
    for (auto _ : state) {
        switch (state.range(2)) {
            case kScan:
                benchmark::DoNotOptimize(s.runScan());
                break;
            case kSweep:
                s.builder.generate(s.xs.data(), s.ys.data(), int32_t(s.sites), 0.0f, float(s.w) - 1.0f, 0.0f,
                                   float(s.h) - 1.0f, 0.0f, 1);
                break;
            case kDraw:
                zor::voronoi::drawSegments(s.builder, s.view(s.input), s.view(s.work), false, s.segments);
                break;
            case kClearAndMix:
                zor::clearFrame(s.work.data(), s.view(s.work).byteCount());
                zor::mixFxAmount(s.output.data(), s.input.data(), s.work.data(), uint32_t(s.w), uint32_t(s.h), 4, 255,
                                 true);
                break;
            case kCopies:
                // Code 3's three copies around any effect, as plain single-threaded copies: the host
                // frame into input and output slot 0, output slot 0 back.
                std::memcpy(s.work.data(), s.input.data(), s.input.size());
                std::memcpy(s.output.data(), s.input.data(), s.input.size());
                std::memcpy(s.input.data(), s.output.data(), s.input.size());
                break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["sites"] = double(s.sites);
    state.counters["segments"] = double(countSegments(s.builder));
}

void sizeArgs(benchmark::internal::Benchmark* b) {
    for (int threads : {1, 0}) {
        b->Args({640, 480, threads});
        b->Args({1920, 1080, threads});
    }
}

void stageArgs(benchmark::internal::Benchmark* b) {
    for (int stage : {kScan, kSweep, kDraw, kClearAndMix, kCopies})
        for (int threads : {1, 0}) b->Args({1920, 1080, stage, threads});
}

// frei0r's emboss filter (Debian's frei0r-plugins) on the same natural scene, one thread: the
// yardstick the targets are given against. Skipped with a message when not installed.
// Args: width, height.
void Frei0rEmboss(benchmark::State& state) {
    const uint32_t w = uint32_t(state.range(0)), h = uint32_t(state.range(1));
    zor::bench::Frei0rFilter emboss("emboss", w, h);
    if (!emboss.loaded()) {
        state.SkipWithError(emboss.error().c_str());
        return;
    }
    const std::vector<uint8_t> source = naturalScene(w, h, 4);
    std::vector<uint32_t> in(size_t(w) * h), out(in.size());
    std::memcpy(in.data(), source.data(), source.size());
    double time = 0.0;
    for (auto _ : state) {
        emboss.update(time, in.data(), out.data());
        time += 1.0 / 60.0;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

BENCHMARK(Memcpy)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(Frei0rEmboss)->Args({1920, 1080})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ProcessFrame, zor::Tessela2)->Apply(sizeArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ProcessFrame, zor::Tessela3)->Apply(sizeArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ProcessFrame, zor::Tessela1)->Apply(sizeArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Tessela1Full)->Apply(sizeArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Tessela2Stage)->Apply(stageArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
