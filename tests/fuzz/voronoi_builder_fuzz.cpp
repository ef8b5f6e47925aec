// Feeds arbitrary site arrays and boxes to the Voronoi builder, as a particle cloud can produce
// them: any float, NaN and infinities included, coincident and equal sites, tiny and huge
// coordinates, several generates and resets in a row, with or without the vertex and Delaunay
// outputs. Every segment is walked and must lie in its box when its ends are numbers, and must
// equal, bit for bit, what a fresh builder gives: nothing of an earlier generate may leak through
// the memory the builder keeps.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/voronoi/voronoi_builder.h"

namespace {

float floatAt(const uint8_t* data, size_t size, size_t& pos) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(pos < size ? data[pos++] : 0) << (8 * i);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t pos = 0;
    const uint8_t mode = data[pos++];
    const uint8_t rounds = uint8_t(1 + (data[pos++] & 3));
    zor::voronoi::VoronoiBuilder builder;
    if (mode & 16) {
        builder.setVertexOutputOn();
        builder.setDelaunayOn();
    }
    for (int round = 0; round < rounds && pos < size; ++round) {
        // The box: whole pixels as the effects pass it, or any floats.
        float x0 = 0.0f, x1 = 639.0f, y0 = 0.0f, y1 = 479.0f;
        if (mode & 1) {
            x0 = floatAt(data, size, pos);
            x1 = floatAt(data, size, pos);
            y0 = floatAt(data, size, pos);
            y1 = floatAt(data, size, pos);
        }
        const size_t count = pos < size ? size_t(data[pos++]) * ((mode & 2) ? 8 : 1) : 0;
        std::vector<float> xs, ys;
        for (size_t i = 0; i < count && pos < size; ++i) {
            if (mode & 4) {
                xs.push_back(floatAt(data, size, pos));
                ys.push_back(floatAt(data, size, pos));
            } else {  // whole pixel positions in the box, often coincident
                xs.push_back(float(data[pos++] % 64) * 10.0f);
                ys.push_back(float(pos < size ? data[pos++] % 48 : 0) * 10.0f);
            }
        }
        if (mode & 8) builder.reset();
        builder.generate(xs.data(), ys.data(), int(xs.size()), x0, x1, y0, y1, 0.0f, 1);
        zor::voronoi::VoronoiBuilder fresh;
        fresh.generate(xs.data(), ys.data(), int(xs.size()), x0, x1, y0, y1, 0.0f, 1);
        const zor::voronoi::SegmentNode* other = fresh.pSegments;
        for (const zor::voronoi::SegmentNode* node = builder.pSegments; node != nullptr; node = node->pNext) {
            if (other == nullptr || std::memcmp(node, other, 4 * sizeof(float)) != 0) std::abort();
            other = other->pNext;
        }
        if (other != nullptr) std::abort();
        float a, b, c, d;
        const float lo_x = std::fmin(x0, x1), hi_x = std::fmax(x0, x1), lo_y = std::fmin(y0, y1),
                    hi_y = std::fmax(y0, y1);
        const bool finiteBox = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) &&
                               hi_x - lo_x < 1e6f && hi_y - lo_y < 1e6f;
        for (builder.startSegmentWalk(); builder.nextSegment(a, b, c, d);) {
            if (!finiteBox || (mode & 4)) continue;
            // Whole-pixel sites in a pixel box: every end lies in the box, within rounding.
            const float slack = 1e-3f * (1.0f + hi_x - lo_x + hi_y - lo_y);
            for (auto [x, y] : {std::pair{a, b}, std::pair{c, d}}) {
                if (std::isnan(x) || std::isnan(y)) continue;
                if (x < lo_x - slack || x > hi_x + slack || y < lo_y - slack || y > hi_y + slack) std::abort();
            }
        }
    }
    return 0;
}
