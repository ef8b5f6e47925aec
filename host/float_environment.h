// The floating-point environment in which the plug-ins' results are defined: every exception
// masked, rounding to nearest, no flush-to-zero and no denormals-are-zero, and on x86 the x87
// control word the platform starts its programs with. Hosts run with settings of their own (Delphi
// programs unmask exceptions, some hosts round upward); under those the plug-ins would trap on a
// harmless 0/0 or compute other bytes, so every call into a plug-in computes in this environment
// and gives the host's own back.
#pragma once

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define ZOR_X86_FLOAT_ENVIRONMENT 1
#else
#include <cfenv>
#endif

namespace zor {

// Sets the plug-ins' environment on the calling thread for its lifetime, then puts the caller's
// back exactly as it was, status flags included (flags raised meanwhile are dropped, so that a host
// with unmasked exceptions never traps on our account).
class FloatEnvironmentGuard {
public:
    FloatEnvironmentGuard() noexcept;
    ~FloatEnvironmentGuard();
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;

private:
#if defined(ZOR_X86_FLOAT_ENVIRONMENT)
    uint32_t nMxcsr = 0;
    alignas(4) uint8_t aX87Environment[28] = {};  // what fnstenv stores
#else
    std::fenv_t env{};
#endif
};

// Sets the plug-ins' environment on the calling thread for good: the pool's workers run in it.
void setPluginFloatEnvironment() noexcept;

}  // namespace zor
