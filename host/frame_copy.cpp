#include "host/frame_copy.h"

#include <omp.h>

#include <cstdint>
#include <cstring>

namespace zor {
namespace {

// Below this a team costs more than it saves.
constexpr size_t kParallelBytes = size_t(1) << 20;

// Runs work(offset, length) over the blocks of one static split of [0, bytes).
template <class Work>
void inBlocks(size_t bytes, Work work) {
    if (bytes < kParallelBytes) {
        work(size_t(0), bytes);
        return;
    }
#pragma omp parallel
    {
        const size_t team = size_t(omp_get_num_threads());
        const size_t index = size_t(omp_get_thread_num());
        const size_t begin = bytes * index / team, end = bytes * (index + 1) / team;
        work(begin, end - begin);
    }
}

}  // namespace

void copyFrame(void* dst, const void* src, size_t bytes) {
    auto* out = static_cast<uint8_t*>(dst);
    const auto* in = static_cast<const uint8_t*>(src);
    inBlocks(bytes, [out, in](size_t offset, size_t length) { std::memcpy(out + offset, in + offset, length); });
}

void clearFrame(void* dst, size_t bytes) {
    auto* out = static_cast<uint8_t*>(dst);
    inBlocks(bytes, [out](size_t offset, size_t length) { std::memset(out + offset, 0, length); });
}

}  // namespace zor
