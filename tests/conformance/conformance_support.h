// What the conformance suite's test files share: the plug-in under test, a host's scene and the
// fixture that loads the library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/freeframe.h"
#include "tests/support/plugin_instance.h"
#include "tests/support/plugin_loader.h"

namespace zor::test {

inline std::string gPluginPath;

// The library under test, opened by path as a host opens it, and its plugMain.
class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& path) : loader(path) {
        if (loader.open()) plugMain = reinterpret_cast<PlugMainFn>(loader.entry());
    }

    bool loaded() const { return plugMain != nullptr; }
    PlugValue call(uint32_t code, PlugValue input, void* instance = nullptr) const {
        return plugMain(code, input, instance);
    }
    PlugValue call(uint32_t code, const void* input, void* instance = nullptr) const {
        return plugMain(code, plugPointer(input), instance);
    }
    // An instance of the plug-in for one format, released with the object.
    PluginInstance instance(uint32_t w, uint32_t h, uint32_t depth, uint32_t orientation = 1) const {
        return PluginInstance(plugMain, w, h, depth, orientation);
    }

private:
    PluginLoader loader;
    PlugMainFn plugMain = nullptr;
};

inline std::vector<uint8_t> scene(uint32_t w, uint32_t h, uint32_t b, uint32_t seed) {
    std::vector<uint8_t> frame(size_t(w) * h * b);
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < b; ++c) {
                state = state * 1664525u + 1013904223u;
                const bool edge = ((x / 5) + (y / 4)) % 2 == 0;
                const uint32_t smooth = (x * 255 / (w ? w : 1) + y * 3 + c * 60) & 0xFF;
                frame[(size_t(y) * w + x) * b + c] = uint8_t(edge ? smooth : (state >> 24) / 2 + smooth / 2);
            }
    return frame;
}

class Conformance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.loaded()) << "cannot load plugMain from " << gPluginPath; }
    uint32_t paramCount() const { return lib.call(kCountParameters, plugInt(0)).ivalue; }
    PluginLibrary lib{gPluginPath};
};

}  // namespace zor::test
