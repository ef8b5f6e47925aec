// The Voronoi builder's generate over pixel sites as the input-driven effects pick them, the
// drawing of a whole diagram with the anti-aliased line drawers, and one memcpy of the same frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "effects/voronoi/voronoi_builder.h"
#include "effects/voronoi/wu_line.h"

#if defined(ZOR_BENCH_BOOST_POLYGON)
#include <boost/polygon/voronoi.hpp>
#endif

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
    zor::bench::timeFrameCopy(state, src.data(), dst.data(), src.size());
}

// Args: width, height, sites. One frame's generate (the builder keeps its memory between frames).
void Generate(benchmark::State& state) {
    const int64_t w = state.range(0), h = state.range(1);
    const SiteSet sites = pixelSites(state.range(2), w, h);
    VoronoiBuilder builder;
    for (auto _ : state) {
        builder.generate(sites.x.data(), sites.y.data(), int32_t(sites.x.size()), 0.0f, float(w) - 1,
                         0.0f, float(h) - 1, 0.0f, 1);
        benchmark::DoNotOptimize(builder.pSegments);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(2));
}

// The C heap, counting the blocks taken: once the builder has seen a frame of the size, a generate
// takes none.
size_t gAllocations = 0;
void* countedAllocate(size_t bytes) {
    ++gAllocations;
    return std::malloc(bytes);
}
void* countedReallocate(void* block, size_t bytes) {
    ++gAllocations;
    return std::realloc(block, bytes);
}
const zor::voronoi::BuilderHeap kCountingHeap{countedAllocate, countedReallocate, std::free};

// Page faults of the process so far: a generate that reuses its memory adds none.
long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Args: sites. generate over whole-pixel sites in a 1920x1080 box, as the effects pass them.
void GenerateFullHd(benchmark::State& state) {
    const int64_t n = state.range(0);
    const SiteSet sites = pixelSites(n, 1920, 1080);
    VoronoiBuilder builder(kCountingHeap);
    size_t segments = 0;
    // The first frame takes the working memory; the steady state is what the benchmark times.
    builder.generate(sites.x.data(), sites.y.data(), int32_t(n), 0.0f, 1919.0f, 0.0f, 1079.0f, 0.0f, 1);
    gAllocations = 0;
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        builder.generate(sites.x.data(), sites.y.data(), int32_t(n), 0.0f, 1919.0f, 0.0f, 1079.0f, 0.0f, 1);
    }
    state.counters["page_faults"] = double(minorPageFaults() - faultsBefore) / double(state.iterations());
    float x1, y1, x2, y2;
    for (builder.startSegmentWalk(); builder.nextSegment(x1, y1, x2, y2);) ++segments;
    state.counters["ns_per_site"] = benchmark::Counter(double(state.iterations()) * double(n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
    state.counters["allocations"] = double(gAllocations) / double(state.iterations());
    state.counters["segments"] = double(segments);
}

#if defined(ZOR_BENCH_BOOST_POLYGON)
// The same sites through Boost.Polygon's Voronoi builder, with every finite edge and every infinite
// edge clipped to the box, as a yardstick of the state of the art.
void BoostGenerateFullHd(benchmark::State& state) {
    const int64_t n = state.range(0);
    const SiteSet sites = pixelSites(n, 1920, 1080);
    std::vector<boost::polygon::point_data<int>> points;
    for (size_t i = 0; i < sites.x.size(); ++i) points.emplace_back(int(sites.x[i]), int(sites.y[i]));
    size_t kept = 0;
    for (auto _ : state) {
        boost::polygon::voronoi_diagram<double> diagram;
        boost::polygon::construct_voronoi(points.begin(), points.end(), &diagram);
        for (const auto& edge : diagram.edges()) {
            if (!edge.is_primary() || edge.twin() < &edge) continue;
            double x0, y0, x1, y1;
            if (edge.is_finite()) {
                x0 = edge.vertex0()->x(); y0 = edge.vertex0()->y();
                x1 = edge.vertex1()->x(); y1 = edge.vertex1()->y();
            } else {
                // An infinite edge: from its one vertex (or the midpoint of its sites) along the
                // bisector's direction, far enough to leave the box.
                const auto& p1 = points[edge.cell()->source_index()];
                const auto& p2 = points[edge.twin()->cell()->source_index()];
                const double dx = double(p1.y() - p2.y()), dy = double(p2.x() - p1.x());
                const double ox = edge.vertex0() ? edge.vertex0()->x() : (p1.x() + p2.x()) * 0.5;
                const double oy = edge.vertex0() ? edge.vertex0()->y() : (p1.y() + p2.y()) * 0.5;
                x0 = ox; y0 = oy; x1 = ox + dx * 4096.0; y1 = oy + dy * 4096.0;
            }
            // Liang-Barsky clipping against the box.
            double t0 = 0.0, t1 = 1.0;
            const double ddx = x1 - x0, ddy = y1 - y0;
            const double p[4] = {-ddx, ddx, -ddy, ddy}, q[4] = {x0, 1919.0 - x0, y0, 1079.0 - y0};
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k) {
                if (p[k] == 0.0) { inside = q[k] >= 0.0; continue; }
                const double t = q[k] / p[k];
                if (p[k] < 0.0) { if (t > t1) inside = false; else if (t > t0) t0 = t; }
                else { if (t < t0) inside = false; else if (t < t1) t1 = t; }
            }
            kept += inside;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["ns_per_site"] = benchmark::Counter(double(state.iterations()) * double(n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}
#endif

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
BENCHMARK(GenerateFullHd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#if defined(ZOR_BENCH_BOOST_POLYGON)
BENCHMARK(BoostGenerateFullHd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(DrawDiagram)
    ->Args({640, 480, 15000, 4})
    ->Args({640, 480, 15000, 3})
    ->Args({1920, 1080, 100000, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
