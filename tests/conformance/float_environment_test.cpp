// Hosts with floating-point settings of their own: exceptions unmasked (as Delphi programs run),
// other rounding modes, flush-to-zero, flags already raised. Every plug-in must compute the bytes
// and texts of the default environment under each of them, with no trap, and hand the host's
// settings back unchanged after every call. Each run is on a fresh thread, whose random state
// starts where a host's new thread starts.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "tests/conformance/conformance_support.h"
#include "tests/support/float_settings_probe.h"

namespace zor::test {
namespace {

using FloatEnvironment = Conformance;

void flushToZero() { writeMxcsr(readMxcsr() | kMxcsrFlushToZero | kMxcsrDenormalsAreZero); }

struct HostSettings {
    const char* name;
    void (*apply)();
};

const HostSettings kHostSettings[] = {
    {"exceptions unmasked", [] { feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }},
    {"rounding upward", [] { std::fesetround(FE_UPWARD); }},
    {"rounding downward", [] { std::fesetround(FE_DOWNWARD); }},
    {"rounding toward zero", [] { std::fesetround(FE_TOWARDZERO); }},
    {"flush-to-zero and denormals-are-zero", flushToZero},
    {"flags already raised", [] { std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW); }},
    {"all at once",
     [] {
         std::fesetround(FE_UPWARD);
         flushToZero();
         feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
     }},
};

// Black but for one white column: every site a Voronoi effect picks lies in that column.
std::vector<uint8_t> verticalLine(uint32_t w, uint32_t h, uint32_t b) {
    std::vector<uint8_t> frame(size_t(w) * h * b, 0);
    for (uint32_t y = 0; y < h; ++y) std::memset(&frame[(size_t(y) * w + w / 3) * b], 255, b);
    return frame;
}

// Frames and display texts of a fixed run, as one digest, checking after every call that the
// host's settings came back unchanged.
struct Workload {
    const PluginLibrary& lib;
    uint64_t digest = 1469598103934665603ull;
    int changedSettings = 0;
    int failedCalls = 0;

    PlugValue call(uint32_t code, PlugValue input, void* obj = nullptr) {
        const FloatSettings before = currentFloatSettings();
        const PlugValue r = lib.call(code, input, obj);
        if (!(currentFloatSettings() == before)) ++changedSettings;
        return r;
    }
    void mixIn(const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    }
    void frame(void* obj, std::vector<uint8_t> pixels) {
        if (call(kProcessFrame, plugPointer(pixels.data()), obj).ivalue != kPlugSuccess) ++failedCalls;
        mixIn(pixels.data(), pixels.size());
    }
    void storeAll(void* obj, uint32_t count, float value) {
        for (uint32_t i = 0; i < count; ++i) {
            ParamSetRecord set{};
            set.nIndex = i;
            set.value = plugFloat(value);
            call(kStoreParameter, plugPointer(&set), obj);
            const auto* text = static_cast<const char*>(call(kFormatParameterDisplay, plugInt(i), obj).svalue);
            mixIn(reinterpret_cast<const uint8_t*>(text), strnlen(text, 16));
        }
    }

    void run() {
        struct Shape {
            uint32_t w, h, depth;
            bool line;
        };
        const uint32_t count = lib.call(kCountParameters, plugInt(0)).ivalue;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (const Shape s : {Shape{96, 64, 2, false}, Shape{331, 201, 1, false}, Shape{331, 201, 2, false},
                              Shape{1, 64, 2, false}, Shape{64, 48, 2, true}, Shape{331, 201, 1, true}}) {
            const uint32_t b = s.depth == 2 ? 4 : 3;
            VideoFormatRecord format{s.w, s.h, s.depth, 1};
            const PlugValue created = call(kInstantiate, plugPointer(&format));
            if (created.ivalue == kPlugFail) {
                ++failedCalls;
                continue;
            }
            void* obj = created.svalue;
            for (uint32_t k = 0; k < 2; ++k) frame(obj, s.line ? verticalLine(s.w, s.h, b) : scene(s.w, s.h, b, k));
            for (float value : {1.0f / 3.0f, 2.0f / 3.0f, 0.1234567f, 1e8f}) storeAll(obj, count, value);
            storeAll(obj, count, nan);
            frame(obj, s.line ? verticalLine(s.w, s.h, b) : scene(s.w, s.h, b, 5));
            call(kReleaseInstance, plugInt(0), obj);
        }
    }
};

// The run on a new thread, after the host's settings (none for the reference).
Workload runOnFreshThread(const PluginLibrary& lib, void (*apply)()) {
    Workload w{lib};
    std::thread([&w, apply] {
        if (apply != nullptr) apply();
        w.run();
    }).join();
    return w;
}

TEST_F(FloatEnvironment, HostSettingsGiveTheDefaultBytesAndComeBackUnchanged) {
    const Workload reference = runOnFreshThread(lib, nullptr);
    EXPECT_EQ(reference.failedCalls, 0);
    EXPECT_EQ(reference.changedSettings, 0);
    for (const HostSettings& host : kHostSettings) {
        const Workload w = runOnFreshThread(lib, host.apply);
        EXPECT_EQ(w.digest, reference.digest) << host.name;
        EXPECT_EQ(w.failedCalls, 0) << host.name;
        EXPECT_EQ(w.changedSettings, 0) << host.name;
    }
}

}  // namespace
}  // namespace zor::test
