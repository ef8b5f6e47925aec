#include "host/frame_copy.h"

#include <cstdint>
#include <cstring>

#include "host/parallel.h"

namespace zor {
namespace {

// Frames are shared out in pages, so that no two threads write the same cache line.
constexpr size_t kPageBytes = 4096;

// Runs work(offset, length) over pages of [0, bytes) on the thread pool.
template <class Work>
void inPages(size_t bytes, Work work) {
    const size_t pages = bytes / kPageBytes + (bytes % kPageBytes != 0 ? 1 : 0);
    parallelFor(pages, kPageBytes, [bytes, &work](size_t first, size_t last) {
        const size_t begin = first * kPageBytes;
        const size_t end = last * kPageBytes < bytes ? last * kPageBytes : bytes;
        work(begin, end - begin);
    });
}

}  // namespace

void copyFrame(void* dst, const void* src, size_t bytes) {
    auto* out = static_cast<uint8_t*>(dst);
    const auto* in = static_cast<const uint8_t*>(src);
    inPages(bytes, [out, in](size_t offset, size_t length) { std::memcpy(out + offset, in + offset, length); });
}

void clearFrame(void* dst, size_t bytes) {
    auto* out = static_cast<uint8_t*>(dst);
    inPages(bytes, [out](size_t offset, size_t length) { std::memset(out + offset, 0, length); });
}

}  // namespace zor
