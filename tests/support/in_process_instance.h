// A plug-in of this build driven in-process through its dispatcher, as a host would drive it: its
// parameters set by the names of the plug-in's parameter enum, its instance record open to
// inspection.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/dispatch.h"
#include "tests/support/plugin_instance.h"

namespace zor::test {

template <class Traits>
class Instance : public PluginInstance {
public:
    Instance(uint32_t width, uint32_t height, uint32_t bitDepth, uint32_t orientation = 1)
        : PluginInstance(&dispatch<Traits>, width, height, bitDepth, orientation) {}

    void set(typename Traits::Param param, float value) const {
        EXPECT_EQ(store(uint32_t(param), value), kPlugSuccess) << "parameter " << param;
    }
    // Every parameter of the plug-in's table to one value.
    void setEvery(float value) const {
        for (uint32_t i = 0; i < kParamCount<Traits>; ++i) {
            EXPECT_EQ(store(i, value), kPlugSuccess) << "parameter " << i;
        }
    }

    PlugObj<Traits>& obj() const {
        if (!ok()) throw std::logic_error("the plug-in refused to create the instance");
        return *static_cast<PlugObj<Traits>*>(handle());
    }
    typename Traits::State& state() const { return obj().effect; }
    size_t frameBytes() const { return obj().nFrameBytes; }
    std::vector<uint8_t> work() const { return {obj().pWorkBuffer, obj().pWorkBuffer + obj().nFrameBytes}; }
    // The pixels input slot 0 held in the last frame.
    const uint8_t* inputSlot() const { return obj().fMulti->apInputs[0]->pPixels; }
};

}  // namespace zor::test
