// The Voronoi builder's generate over pixel sites as the input-driven effects pick them, the
// drawing of a whole diagram with the anti-aliased line drawers, and one memcpy of the same frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "effects/voronoi/voronoi_builder.h"
#include "effects/voronoi/wu_line.h"

namespace {

using zor::voronoi::VoronoiBuilder;

struct SiteSet {
    std::vector<float> x, y;
};

// count distinct pixel positions in a width x height frame.
SiteSet pixelSites(int64_t count, int64_t width, int64_t height) {
    std::mt19937 rng(42);
    std::vector<uint8_t> taken(size_t(width * height));
    SiteSet sites;
    while (int64_t(sites.x.size()) < count) {
        const int64_t px = int64_t(rng() % uint32_t(width)), py = int64_t(rng() % uint32_t(height));
        if (taken[size_t(py * width + px)]++) continue;
        sites.x.push_back(float(px));
        sites.y.push_back(float(py));
    }
    return sites;
}

// Args: width, height.
void Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> src(size_t(state.range(0) * state.range(1) * 4), 7);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// Args: width, height, sites. One frame's reset and generate.
void Generate(benchmark::State& state) {
    const int64_t w = state.range(0), h = state.range(1);
    const SiteSet sites = pixelSites(state.range(2), w, h);
    VoronoiBuilder builder;
    for (auto _ : state) {
        builder.reset();
        builder.generate(sites.x.data(), sites.y.data(), int32_t(sites.x.size()), 0.0f, float(w) - 1,
                         0.0f, float(h) - 1, 0.0f, 1);
        benchmark::DoNotOptimize(builder.pSegments);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(2));
}

// Args: width, height, sites, bytes per pixel. Clearing the image and drawing every segment.
void DrawDiagram(benchmark::State& state) {
    const int64_t w = state.range(0), h = state.range(1), bpp = state.range(3);
    const SiteSet sites = pixelSites(state.range(2), w, h);
    VoronoiBuilder builder;
    builder.generate(sites.x.data(), sites.y.data(), int32_t(sites.x.size()), 0.0f, float(w) - 1, 0.0f,
                     float(h) - 1, 0.0f, 1);
    std::vector<uint8_t> image(size_t(w * h * bpp));
    int64_t segments = 0;
    for (auto _ : state) {
        std::memset(image.data(), 0, image.size());
        float x1, y1, x2, y2;
        builder.startSegmentWalk();
        uint8_t shade = 0;
        while (builder.nextSegment(x1, y1, x2, y2)) {
            shade = uint8_t(shade + 37);
            if (bpp == 4) {
                zor::voronoi::drawWuLine32(image.data(), int32_t(w), int32_t(x1), int32_t(y1), int32_t(x2),
                                           int32_t(y2), shade, uint8_t(255 - shade), 128, 255);
            } else {
                zor::voronoi::drawWuLine24(image.data(), int32_t(w), int32_t(x1), int32_t(y1), int32_t(x2),
                                           int32_t(y2), shade, uint8_t(255 - shade), 128);
            }
            ++segments;
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(segments);
}

BENCHMARK(Memcpy)->Args({640, 480})->Args({1920, 1080});
BENCHMARK(Generate)
    ->Args({640, 480, 1000})
    ->Args({640, 480, 15000})
    ->Args({1920, 1080, 100000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDiagram)
    ->Args({640, 480, 15000, 4})
    ->Args({640, 480, 15000, 3})
    ->Args({1920, 1080, 100000, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
