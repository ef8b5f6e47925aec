#include "host/cpu_features.h"

namespace zor {
namespace {

bool processorRunsAvx2() {
#ifdef ZOR_AVX2_VARIANTS
    // Also checks that the system saves the 256-bit registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace

bool isaAvailable(Isa isa) {
    static const bool avx2 = processorRunsAvx2();
    return isa == Isa::kBaseline || avx2;
}

Isa bestIsa() { return isaAvailable(Isa::kAvx2) ? Isa::kAvx2 : Isa::kBaseline; }

}  // namespace zor
