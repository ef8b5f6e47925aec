#include "host/float_environment.h"

#if defined(ZOR_X86_FLOAT_ENVIRONMENT)
#include <xmmintrin.h>
#endif

namespace zor {

#if defined(ZOR_X86_FLOAT_ENVIRONMENT)
namespace {

// Every SSE exception masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flags.
constexpr uint32_t kMxcsr = 0x1F80;

// The x87 control word of a new program: every exception masked, round to nearest, and the
// precision Windows starts its programs with (53 bits) or Linux (64 bits). The plug-ins compute in
// SSE registers; the x87 unit still serves some runtime functions and, on Linux, tells the C
// library's formatting which way to round.
#if defined(_WIN32)
constexpr uint16_t kX87ControlWord = 0x027F;
#else
constexpr uint16_t kX87ControlWord = 0x037F;
#endif

void setX87ControlWord() noexcept {
    const uint16_t word = kX87ControlWord;
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
}

}  // namespace

FloatEnvironmentGuard::FloatEnvironmentGuard() noexcept {
    nMxcsr = _mm_getcsr();
    _mm_setcsr(kMxcsr);
    // fnstenv masks every x87 exception as it stores; the control word is set right after.
    __asm__ volatile("fnstenv %0" : "=m"(aX87Environment) : : "memory");
    setX87ControlWord();
}

FloatEnvironmentGuard::~FloatEnvironmentGuard() {
    __asm__ volatile("fldenv %0" : : "m"(aX87Environment) : "memory");
    _mm_setcsr(nMxcsr);
}

void setPluginFloatEnvironment() noexcept {
    _mm_setcsr(kMxcsr);
    setX87ControlWord();
}

#else

FloatEnvironmentGuard::FloatEnvironmentGuard() noexcept {
    std::feholdexcept(&env);
    std::fesetround(FE_TONEAREST);
}

FloatEnvironmentGuard::~FloatEnvironmentGuard() { std::fesetenv(&env); }

void setPluginFloatEnvironment() noexcept {
    std::fenv_t env;
    std::feholdexcept(&env);
    std::fesetround(FE_TONEAREST);
}

#endif

}  // namespace zor
