// Small helpers shared by the framework tests: calling codes, making instances, catching messages.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "tests/host/fixture_plugin.h"

namespace zor::test {

inline uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct Message {
    std::string caption;
    std::string text;
};

// Collects every message box shown while it lives.
class MessageCapture {
public:
    MessageCapture() {
        messages().clear();
        setMessageSink([](const char* caption, const char* text) { messages().push_back({caption, text}); });
    }
    ~MessageCapture() { setMessageSink(nullptr); }
    static std::vector<Message>& messages() {
        static std::vector<Message> all;
        return all;
    }
};

inline PlugObj<FixturePlugin>* newFixture(uint32_t width, uint32_t height, uint32_t bitDepth,
                                          uint32_t orientation = 1) {
    VideoFormatRecord format{width, height, bitDepth, orientation};
    PlugValue r = callFixture(kInstantiate, plugPointer(&format), nullptr);
    if (r.ivalue == kPlugFail) return nullptr;
    return static_cast<PlugObj<FixturePlugin>*>(r.svalue);
}

inline uint32_t storeParameter(void* instance, uint32_t index, float value) {
    ParamSetRecord set{};
    set.nIndex = index;
    set.value = plugFloat(value);
    return callFixture(kStoreParameter, plugPointer(&set), instance).ivalue;
}

inline std::vector<uint8_t> patternFrame(size_t bytes, uint8_t seed = 7) {
    std::vector<uint8_t> frame(bytes);
    for (size_t i = 0; i < bytes; ++i) frame[i] = uint8_t(seed + i * 37 + (i >> 3));
    return frame;
}

}  // namespace zor::test
