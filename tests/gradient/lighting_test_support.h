// Helpers for the lighting tests: pixels built to a chosen luminance, test frames, and one frame of
// a lighting plug-in on a fresh instance.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "effects/luma.h"
#include "tests/support/in_process_instance.h"

namespace zor::test {

// A grey-ish pixel (r, g, b) whose computeLuma is target (0..254).
inline std::vector<uint8_t> pixelWithLuma(uint32_t target) {
    for (uint32_t g = 0; g < 256; ++g)
        for (uint32_t r = 0; r < 256; ++r)
            for (uint32_t b = 0; b < 256; b += 1) {
                const uint8_t px[3] = {uint8_t(r), uint8_t(g), uint8_t(b)};
                if (computeLuma(px) == target) return {px[0], px[1], px[2]};
            }
    throw std::runtime_error("no pixel with that luminance");
}

// Repeats one pixel (bytes 0-2, and alpha for 4-byte pixels) over a frame.
inline std::vector<uint8_t> uniformFrame(uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                                         std::vector<uint8_t> pixel, uint8_t alpha = 255) {
    pixel.resize(3);
    if (bytesPerPixel == 4) pixel.push_back(alpha);
    std::vector<uint8_t> frame;
    for (size_t i = 0; i < size_t(width) * height; ++i) frame.insert(frame.end(), pixel.begin(), pixel.end());
    return frame;
}

// Deterministic noise for property and thread tests.
inline std::vector<uint8_t> noiseFrame(size_t bytes, uint32_t seed) {
    std::vector<uint8_t> frame(bytes);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : frame) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return frame;
}

}  // namespace zor::test

namespace zor::test {

struct Setting {
    uint32_t index;
    float value;
};

struct FrameRun {
    std::vector<uint8_t> output;
    std::vector<uint8_t> work;
};

// One frame through code 3 on a fresh instance with the given parameters.
template <class Plugin>
FrameRun runFrame(const std::vector<uint8_t>& input, uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                  const std::vector<Setting>& settings, uint32_t orientation = 1) {
    Instance<Plugin> instance(width, height, bitDepthFor(bytesPerPixel), orientation);
    for (const Setting& s : settings) instance.store(s.index, s.value);
    FrameRun run;
    run.output = instance.render(input);
    run.work = instance.work();
    return run;
}

using FrameRunner = FrameRun (*)(const std::vector<uint8_t>&, uint32_t, uint32_t, uint32_t, const std::vector<Setting>&,
                                 uint32_t);

// Bytes 0-2 of pixel i.
inline std::vector<uint8_t> colourOf(const std::vector<uint8_t>& frame, size_t i, uint32_t bytesPerPixel) {
    return {frame.begin() + long(i * bytesPerPixel), frame.begin() + long(i * bytesPerPixel + 3)};
}

}  // namespace zor::test
