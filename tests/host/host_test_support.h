// Small helpers shared by the framework tests: the fixture plug-in's instances, catching messages,
// float bits and test frames.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "tests/host/fixture_plugin.h"
#include "tests/support/in_process_instance.h"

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

// The fixture plug-in in-process, released with the object.
using Fixture = Instance<FixturePlugin>;

inline std::vector<uint8_t> patternFrame(size_t bytes, uint8_t seed = 7) {
    std::vector<uint8_t> frame(bytes);
    for (size_t i = 0; i < bytes; ++i) frame[i] = uint8_t(seed + i * 37 + (i >> 3));
    return frame;
}

}  // namespace zor::test
