// The floating-point settings a host sets on its thread, read and written with the instructions
// themselves (no SSE intrinsics, so that the platform host builds for any x86): MXCSR, the x87
// control word and the x87 exception flags.
#pragma once

#include <cstdint>

namespace zor::test {

inline constexpr uint32_t kMxcsrFlushToZero = 1u << 15;
inline constexpr uint32_t kMxcsrDenormalsAreZero = 1u << 6;

inline uint32_t readMxcsr() {
    uint32_t value = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}

inline void writeMxcsr(uint32_t value) { __asm__ volatile("ldmxcsr %0" : : "m"(value)); }

struct FloatSettings {
    uint32_t mxcsr;
    uint16_t x87Control;
    uint16_t x87Flags;
    bool operator==(const FloatSettings&) const = default;
};

inline FloatSettings currentFloatSettings() {
    FloatSettings s{};
    s.mxcsr = readMxcsr();
    uint16_t status = 0;
    __asm__ volatile("fnstcw %0\n\tfnstsw %1" : "=m"(s.x87Control), "=m"(status));
    s.x87Flags = uint16_t(status & 0x3F);
    return s;
}

}  // namespace zor::test
