// Frames for the voxel tests: columns given by counted rows (from the walk's start row), random
// frames, and a plain one-column-at-a-time walk that the blocked renderer must match byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "effects/luma.h"

namespace zor::voxel::test {

using Pixel = std::array<uint8_t, 4>;

inline Pixel grey(uint8_t v, uint8_t alpha = 0) { return Pixel{v, v, v, alpha}; }

// Memory row of counted row c in a column of h rows.
inline uint32_t memoryRow(uint32_t c, uint32_t h, bool fFlip) { return fFlip ? c : h - 1 - c; }

// A one-column frame whose counted rows hold the given pixels.
inline std::vector<uint8_t> columnFrame(const std::vector<Pixel>& counted, uint32_t bpp, bool fFlip) {
    const uint32_t h = uint32_t(counted.size());
    std::vector<uint8_t> frame(size_t(h) * bpp);
    for (uint32_t c = 0; c < h; ++c)
        for (uint32_t b = 0; b < bpp; ++b) frame[size_t(memoryRow(c, h, fFlip)) * bpp + b] = counted[c][b];
    return frame;
}

inline Pixel pixelAt(const std::vector<uint8_t>& frame, uint32_t bpp, size_t index) {
    Pixel p{};
    for (uint32_t b = 0; b < bpp; ++b) p[b] = frame[index * bpp + b];
    return p;
}

inline std::vector<uint8_t> randomFrame(size_t bytes, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> frame(bytes);
    for (auto& b : frame) b = uint8_t(rng());
    return frame;
}

// The column walk written plainly, one column and one step at a time, with a division per visible
// step: the renderer's blocking, reciprocal table and running ramp must change no byte.
inline void referenceWalk(const uint8_t* in, uint32_t w, uint32_t h, uint32_t bpp, int32_t nVoxelHeight,
                          int32_t alphaIndex, bool fFlip, uint8_t* work) {
    if ((bpp != 3 && bpp != 4) || h < 2) return;
    const int ch = (bpp == 4 && alphaIndex == 1) ? 4 : 3;
    auto at = [&](auto* image, uint32_t x, int32_t counted) {
        return image + (size_t(memoryRow(uint32_t(counted), h, fFlip)) * w + x) * bpp;
    };
    for (uint32_t x = 0; x < w; ++x) {
        int32_t horizon[4], prev[4], maxTop = 0;
        for (int c = 0; c < ch; ++c) horizon[c] = prev[c] = at(in, x, 0)[c] * 256;
        for (int32_t r = 0; r <= int32_t(h) - 2; ++r) {
            const uint8_t* p = at(in, x, fFlip ? r : r + 1);
            const int32_t bar = int32_t(computeLuma(p) * uint32_t(nVoxelHeight)) >> 8;
            const int32_t top = r + 1 + bar;
            const int32_t visible = top - maxTop;
            if (visible <= 0) {
                for (int c = 0; c < ch; ++c) prev[c] = p[c];
                continue;
            }
            int32_t next[4], delta[4];
            for (int c = 0; c < ch; ++c) {
                next[c] = p[c] * 256;
                delta[c] = next[c] - prev[c];
                if (bar >= 2) delta[c] = (delta[c] * (65536 / bar)) >> 16;
            }
            const int32_t hidden = bar - visible;
            if (hidden >= 1)
                for (int c = 0; c < ch; ++c) prev[c] += delta[c] * hidden;
            for (int32_t k = 0; k < visible && maxTop + k < int32_t(h); ++k) {
                uint8_t* q = at(work, x, maxTop + k);
                for (int c = 0; c < ch; ++c)
                    q[c] = uint8_t(k == 0 ? ((horizon[c] >> 8) + (prev[c] >> 8)) >> 1 : (prev[c] + delta[c] * k) >> 8);
                if (bpp == 4 && alphaIndex == 0) q[3] = p[3];
                if (bpp == 4 && alphaIndex == 2) q[3] = 255;
            }
            maxTop = top;
            for (int c = 0; c < ch; ++c) horizon[c] = prev[c] = next[c];
        }
    }
}

}  // namespace zor::voxel::test
