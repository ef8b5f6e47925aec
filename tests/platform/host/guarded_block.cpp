/*
 * Allocates a block whose requested bytes end exactly where an inaccessible page begins. It uses
 * VirtualAlloc and VirtualProtect on Windows, and mmap and mprotect elsewhere.
 */
#include "guarded_block.h"

#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zor::platform {
namespace {

size_t pageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return size_t(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedBlock::GuardedBlock(size_t bytes) : nBytes(bytes) {
    const size_t page = pageSize();
    // Rounds up to whole pages. With 4096-byte pages, 5000 bytes give 8192 usable bytes, and the
    // guard page brings the mapping to 12288.
    const size_t usable = (bytes + page - 1) / page * page;
    nMapped = usable + page;
#if defined(_WIN32)
    pBase = static_cast<uint8_t*>(VirtualAlloc(nullptr, nMapped, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD previous = 0;
    if (pBase == nullptr || !VirtualProtect(pBase + usable, page, PAGE_NOACCESS, &previous)) throw std::bad_alloc();
#else
    void* mapped = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    pBase = static_cast<uint8_t*>(mapped);
    if (mprotect(pBase + usable, page, PROT_NONE) != 0) throw std::bad_alloc();
#endif
    // The data starts at usable minus bytes, so its last byte touches the guard page. For 5000
    // bytes that is offset 3192.
    pData = pBase + (usable - bytes);
}

GuardedBlock::~GuardedBlock() {
#if defined(_WIN32)
    VirtualFree(pBase, 0, MEM_RELEASE);
#else
    munmap(pBase, nMapped);
#endif
}

}  // namespace zor::platform
