/*
 * Runs the same sequence of instances, frames and parameter stores once under each of several host
 * floating-point configurations and compares the results. Each entry of kHostSettings is applied
 * on a fresh thread just before a Run, so it changes only that thread's settings. A Run folds
 * every output frame and display text into a 64-bit digest, counts calls that failed and counts
 * calls after which the floating-point state differed from before. The first entry, the default,
 * sets the reference digest that every other configuration must match.
 */
#include "float_settings.h"

#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <float.h>
#else
#include <fenv.h>
#endif

#include "../../support/float_settings_probe.h"
#include "record_layout.h"
#include "scene.h"

namespace zor::platform {
namespace {

using test::currentFloatSettings;
using test::readMxcsr;
using test::writeMxcsr;

// MXCSR: the masks of invalid operation, division by zero and overflow, the rounding field, and
// flush-to-zero with denormals-are-zero.
constexpr uint32_t kSseTrapMasks = (1u << 7) | (1u << 9) | (1u << 10);
// Bits 13 and 14 of MXCSR hold the rounding field.
constexpr uint32_t kSseRounding = 3u << 13;
constexpr uint32_t kSseFlushToZero = test::kMxcsrFlushToZero | test::kMxcsrDenormalsAreZero;

// The order matches the x87, SSE and fenv tables in setRounding, which are indexed by the enum
// value.
enum class Rounding { kUp, kDown, kTowardZero };

// Unmasks invalid operation, division by zero and overflow, in the x87 unit and for SSE.
void unmaskExceptions() {
#if defined(_WIN32)
    // _MCW_EM sets the whole mask field: only inexact, underflow and denormal stay masked, so
    // invalid, divide-by-zero and overflow trap in the x87 unit.
    _control87(_EM_INEXACT | _EM_UNDERFLOW | _EM_DENORMAL, _MCW_EM);
    // Clearing a mask bit in MXCSR unmasks that exception for SSE instructions.
    writeMxcsr(readMxcsr() & ~kSseTrapMasks);
#else
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

void setRounding(Rounding r) {
#if defined(_WIN32)
    // Entries follow the Rounding order: up, down, toward zero.
    const unsigned x87[] = {_RC_UP, _RC_DOWN, _RC_CHOP};
    _control87(x87[int(r)], _MCW_RC);
    // MXCSR rounding field values 2, 1 and 3 for up, down and toward zero, shifted into bits 13
    // and 14.
    const uint32_t sse[] = {2u << 13, 1u << 13, 3u << 13};
    writeMxcsr((readMxcsr() & ~kSseRounding) | sse[int(r)]);
#else
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    fesetround(modes[int(r)]);
#endif
}

struct HostSettings {
    const char* name;
    void (*apply)();
};

// Each entry changes only the calling thread's floating-point state, which is why it runs on the
// thread that performs the Run.
const HostSettings kHostSettings[] = {
    {"default", [] {}},
    {"unmasked", unmaskExceptions},
    {"upward", [] { setRounding(Rounding::kUp); }},
    {"downward", [] { setRounding(Rounding::kDown); }},
    {"toward-zero", [] { setRounding(Rounding::kTowardZero); }},
    {"flush-to-zero", [] { writeMxcsr(readMxcsr() | kSseFlushToZero); }},
    {"all", [] {
         setRounding(Rounding::kUp);
         writeMxcsr(readMxcsr() | kSseFlushToZero);
         unmaskExceptions();
     }},
};

// One run of frames and display texts, as a digest.
struct Run {
    PlugClient& plug;
    const PluginFacts& facts;
    // Starting value of the digest; mixIn folds each byte in by xor then multiply, so the digest
    // depends on every byte and its order.
    uint64_t digest = 1469598103934665603ull;
    int changedSettings = 0;
    int failedCalls = 0;

    // Compares the whole floating-point state before and after each plug-in call; any difference
    // counts once for that call.
    Word call(uint32_t code, Word input, const void* instance) {
        const test::FloatSettings before = currentFloatSettings();
        const Word r = plug.call(code, input, instance);
        if (!(currentFloatSettings() == before)) ++changedSettings;
        return r;
    }
    void mixIn(const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    }

    // pixels is taken by value, so the caller's picture stays unprocessed and the same scene can
    // be passed again.
    void frame(const void* instance, std::vector<uint8_t> pixels) {
        // A failed frame still mixes in its bytes, so the digest also reflects what a failed call
        // left behind.
        if (PlugClient::low32(call(3, reinterpret_cast<Word>(pixels.data()), instance)) != kSuccess) ++failedCalls;
        mixIn(pixels.data(), pixels.size());
    }

    // Stores value into every parameter through code 8, then mixes in code 7's display text, at
    // most 16 bytes up to its NUL.
    void storeAll(const void* instance, float value) {
        std::vector<uint8_t> record(kLayout.paramSetSize, 0);
        for (uint32_t i = 0; i < facts.aParamNames.size(); ++i) {
            putU32(record.data(), 0, i);
            putF32(record.data(), kLayout.paramSetValue, value);
            call(8, reinterpret_cast<Word>(record.data()), instance);
            const auto* text = static_cast<const char*>(PlugClient::asPointer(call(7, i, instance)));
            if (text != nullptr) mixIn(reinterpret_cast<const uint8_t*>(text), strnlen(text, 16));
        }
    }

    void run() {
        struct Shape {
            uint32_t w, h, depth;
            bool line;
        };
        // Four shapes: 32- and 24-bit frames at an odd size, a one-pixel-wide frame, and a 32-bit
        // frame with a single white column.
        for (const Shape s : {Shape{331, 201, 2, false}, Shape{331, 201, 1, false}, Shape{1, 64, 2, false},
                              Shape{64, 48, 2, true}}) {
            const uint32_t b = s.depth == 2 ? 4 : 3;
            std::vector<uint8_t> format(kLayout.formatSize, 0);
            putU32(format.data(), 0, s.w);
            putU32(format.data(), 4, s.h);
            putU32(format.data(), 8, s.depth);
            putU32(format.data(), 12, 1);
            // A 0 or kFail answer skips the whole shape and counts as a failed call.
            const Word created = call(11, reinterpret_cast<Word>(format.data()), nullptr);
            if (created == 0 || PlugClient::low32(created) == kFail) {
                ++failedCalls;
                continue;
            }
            const void* instance = PlugClient::asPointer(created);
            std::vector<uint8_t> pixels(size_t(s.w) * s.h * b, 0);
            // Two frames per instance, scene 0 then scene 1; the line shape paints the same column
            // again on the second pass.
            for (uint32_t k = 0; k < 2; ++k) {
                if (s.line) {
                    // Black but for one white column: every site a Voronoi effect picks lies in it.
                    for (uint32_t y = 0; y < s.h; ++y) std::memset(&pixels[(size_t(y) * s.w + s.w / 3) * b], 255, b);
                } else {
                    fillScene(pixels.data(), s.w, s.h, b, k);
                }
                frame(instance, pixels);
            }
            for (float value : {1.0f / 3.0f, 2.0f / 3.0f, 0.1234567f}) storeAll(instance, value);
            // A quiet NaN is stored last, so the following frame shows in the digest what the
            // plug-in makes of it under each configuration.
            storeAll(instance, std::numeric_limits<float>::quiet_NaN());
            frame(instance, pixels);
            // Code 12 releases each instance before the next shape is created.
            call(12, 0, instance);
        }
    }
};

}  // namespace

void runUnderHostFloatSettings(PlugClient& plug, Report& report, const PluginFacts& facts) {
    uint64_t reference = 0;
    // The first pass uses the default entry and sets reference, so its own digest check compares
    // it with itself.
    for (const HostSettings& host : kHostSettings) {
        // A new thread for every run: its random state starts where a host thread's starts.
        Run run{plug, facts};
        // Capturing run and host by reference is fine because join returns before either is read
        // or goes out of scope.
        std::thread([&run, &host] {
            host.apply();
            run.run();
        }).join();
        if (&host == &kHostSettings[0]) reference = run.digest;
        report.line("fp %s %016llx", host.name, static_cast<unsigned long long>(run.digest));
        report.check(run.digest == reference, "host floating-point settings give the default bytes");
        report.check(run.failedCalls == 0, "frames under host floating-point settings succeed");
        report.check(run.changedSettings == 0, "every call leaves the host's floating-point settings as they were");
    }
}

}  // namespace zor::platform
