/*
 * Decides the pool's thread count: the CPUs the process's affinity mask allows, or the hardware
 * count when that cannot be read, lowered by a leading OMP_NUM_THREADS number and clamped to
 * 1..256.
 */
#include "host/pool_size.h"

#include <cstdlib>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#endif

namespace zor {
namespace {

// A cap far above any machine, so that a silly setting cannot make us start absurd numbers of threads.
constexpr size_t kMaxThreads = 256;

size_t allowedCpus() {
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        size_t count = 0;
        // Clearing the lowest set bit on each pass counts the mask's set bits, so 0b1011 takes
        // three passes.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return size_t(count);
    }
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

}  // namespace

size_t parseThreadCap(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    size_t value = 0;
    const char* digit = text;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        value = value * 10 + size_t(*digit - '0');
        // Clamping as each digit arrives keeps a long digit string from overflowing: "99999" stops
        // at 256.
        if (value > kMaxThreads) value = kMaxThreads;
    }
    // A value with no leading digit, such as "-2" or "auto", gives 0 and so leaves the CPU count
    // uncapped.
    if (digit == text) return 0;
    return value;
}

size_t poolThreadCount() {
    size_t threads = allowedCpus();
    const size_t cap = parseThreadCap(std::getenv("OMP_NUM_THREADS"));
    if (cap > 0 && cap < threads) threads = cap;
    if (threads > kMaxThreads) threads = kMaxThreads;
    return threads > 0 ? threads : 1;
}

}  // namespace zor
