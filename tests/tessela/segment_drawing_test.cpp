// Drawing a diagram in bands of rows on many threads gives the bytes of drawing every line whole,
// one after the other, in list order.
#include <gtest/gtest.h>


#include <vector>

#include "effects/voronoi/segment_drawing.h"
#include "effects/voronoi/wu_line.h"
#include "tests/support/thread_limit.h"

namespace zor::voronoi {
namespace {

TEST(SegmentDrawing, BandsOnManyThreadsEqualOneWholePass) {
    const uint32_t w = 160, h = 120;
    for (uint32_t b : {3u, 4u}) {
        std::vector<uint8_t> input(size_t(w) * h * b);
        uint32_t seed = 12345;
        for (auto& byte : input) byte = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
        std::vector<float> xs, ys;
        for (int i = 0; i < 3000; ++i) {  // enough segments for the banded path
            xs.push_back(float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * float(w - 1));
            ys.push_back(float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * float(h - 1));
        }
        VoronoiBuilder builder;
        builder.generate(xs.data(), ys.data(), int(xs.size()), 0.0f, float(w - 1), 0.0f, float(h - 1), 0.0f, 1);
        const ImageView in{input.data(), w, h, b};

        // The reference: every segment drawn whole, in list order.
        std::vector<uint8_t> expected(input.size(), 0);
        std::vector<SegmentToDraw> segments;
        builder.startSegmentWalk();
        float x1, y1, x2, y2;
        size_t drawn = 0;
        while (builder.nextSegment(x1, y1, x2, y2)) {
            const int32_t ax = int32_t(x1), ay = int32_t(y1), bx = int32_t(x2), by = int32_t(y2);
            const uint8_t* c = input.data() + (size_t(ay) * w + size_t(ax)) * b;
            if (b == 4) drawWuLine32(expected.data(), int32_t(w), ax, ay, bx, by, c[0], c[1], c[2], c[3]);
            else drawWuLine24(expected.data(), int32_t(w), ax, ay, bx, by, c[0], c[1], c[2]);
            ++drawn;
        }
        ASSERT_GT(drawn, 2048u);

        for (int team : {1, 3, 8}) {
            test::ThreadLimit limit{size_t(team)};
            std::vector<uint8_t> work(input.size(), 0);
            drawSegments(builder, in, ImageView{work.data(), w, h, b}, true, segments);
            EXPECT_EQ(work, expected) << b << " bytes, " << team << " threads";
        }
    }
}

}  // namespace
}  // namespace zor::voronoi
