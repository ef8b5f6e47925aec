/*
 * Maps a 32-bit x86 PE DLL into this process with mmap and prepares it to run. Headers and
 * sections are copied to their virtual addresses, base relocations are applied, each import is
 * bound through win32::resolveImport and the TLS template is registered. Mapped images are kept in
 * a locked table so imageContaining can lead an address back to its image. mapImage must succeed
 * before notifyImage or findExport is used, and unmapImage drops the image from the table before
 * releasing its memory.
 */
#include "pe_image.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "win32_api.h"

namespace zor::platform::pe {
namespace {

template <class T>
T read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

constexpr uint32_t kMaxImages = 32;
std::mutex gImagesLock;
PeImage* gImages[kMaxImages] = {};

// Adding fills the first empty slot; with all 32 slots taken the image is not recorded, and
// imageContaining never finds it. Removing clears every slot that holds the image.
void remember(PeImage* image, bool add) {
    std::lock_guard<std::mutex> lock(gImagesLock);
    for (PeImage*& slot : gImages) {
        if (add && slot == nullptr) {
            slot = image;
            return;
        }
        if (!add && slot == image) slot = nullptr;
    }
}

using DllEntry = int(__attribute__((stdcall)) *)(void*, uint32_t, void*);

}  // namespace

PeImage* imageContaining(const void* address) {
    std::lock_guard<std::mutex> lock(gImagesLock);
    const auto* a = static_cast<const uint8_t*>(address);
    for (PeImage* image : gImages)
        if (image != nullptr && a >= image->pBase && a < image->pBase + image->nSize) return image;
    return nullptr;
}

bool mapImage(const std::string& path, PeImage& image, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 0x200 || file[0] != 'M' || file[1] != 'Z') {
        why = "not a Windows DLL";
        return false;
    }
    // The word at 0x3C gives the PE header offset. The image is accepted only with the PE
    // signature, the i386 machine value and the 32-bit optional header magic.
    const uint32_t pe = read<uint32_t>(&file[0x3C]);
    if (pe + 0xF8 > file.size() || read<uint32_t>(&file[pe]) != 0x4550 || read<uint16_t>(&file[pe + 4]) != 0x14C ||
        read<uint16_t>(&file[pe + 0x18]) != 0x10B) {
        why = "not a 32-bit x86 PE image";
        return false;
    }
    const uint16_t sections = read<uint16_t>(&file[pe + 6]);
    const uint16_t optionalSize = read<uint16_t>(&file[pe + 0x14]);
    const uint8_t* opt = &file[pe + 0x18];
    const uint32_t preferredBase = read<uint32_t>(opt + 28);
    image.nSize = read<uint32_t>(opt + 56);
    const uint32_t headersSize = read<uint32_t>(opt + 60);
    image.nEntry = read<uint32_t>(opt + 16);
    auto directory = [&](int index, uint32_t& rva, uint32_t& size) {
        rva = read<uint32_t>(opt + 96 + 8 * index);
        size = read<uint32_t>(opt + 100 + 8 * index);
    };

    // One writable, executable mapping spans the whole image size. Pages it gets need not be at
    // the preferred base, which is why relocations follow.
    void* mapped = mmap(nullptr, image.nSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        why = "cannot map the image";
        return false;
    }
    image.pBase = static_cast<uint8_t*>(mapped);
    std::memcpy(image.pBase, file.data(), std::min<size_t>(headersSize, file.size()));
    const uint8_t* section = opt + optionalSize;
    for (uint16_t s = 0; s < sections; ++s, section += 40) {
        const uint32_t virtualAddress = read<uint32_t>(section + 12);
        const uint32_t rawSize = read<uint32_t>(section + 16);
        const uint32_t rawOffset = read<uint32_t>(section + 20);
        // A section whose raw data would run past the file or the image is skipped and stays
        // zero-filled, like sections without raw data.
        if (rawSize > 0 && rawOffset + rawSize <= file.size() && virtualAddress + rawSize <= image.nSize)
            std::memcpy(image.pBase + virtualAddress, &file[rawOffset], rawSize);
    }

    // Base relocations: every 32-bit address in the image moves by the distance from the
    // preferred base.
    uint32_t rva = 0, size = 0;
    directory(5, rva, size);
    // Unsigned wraparound covers both directions. With a preferred base of 0x10000000 and a
    // mapping at 0x08000000, delta is 0xF8000000, and adding it subtracts 0x08000000.
    const uint32_t delta = uint32_t(reinterpret_cast<uintptr_t>(image.pBase)) - preferredBase;
    for (uint32_t at = rva; size > 0 && at < rva + size;) {
        const uint32_t page = read<uint32_t>(image.pBase + at);
        const uint32_t blockSize = read<uint32_t>(image.pBase + at + 4);
        // A block shorter than its own 8-byte header would never advance the walk, so it ends it.
        if (blockSize < 8) break;
        for (uint32_t e = 8; e < blockSize; e += 2) {
            const uint16_t entry = read<uint16_t>(image.pBase + at + e);
            // The top 4 bits are the entry's type and the low 12 bits its offset in the page; only
            // type 3 entries, whole 32-bit addresses, are moved.
            if ((entry >> 12) == 3) {
                uint8_t* target = image.pBase + page + (entry & 0xFFF);
                const uint32_t value = read<uint32_t>(target) + delta;
                std::memcpy(target, &value, 4);
            }
        }
        at += blockSize;
    }

    // Imports: each name bound to this program's stand-in, or to a stub that stops the run
    // naming the missing function.
    directory(1, rva, size);
    for (uint32_t d = rva; rva != 0; d += 20) {
        const uint32_t nameRva = read<uint32_t>(image.pBase + d + 12);
        const uint32_t firstThunk = read<uint32_t>(image.pBase + d + 16);
        uint32_t lookup = read<uint32_t>(image.pBase + d);
        if (nameRva == 0) break;
        // Without a lookup table, the import address table itself supplies the names and is
        // overwritten slot by slot as each one is bound.
        if (lookup == 0) lookup = firstThunk;
        const char* dll = reinterpret_cast<const char*>(image.pBase + nameRva);
        for (uint32_t i = 0;; ++i) {
            const uint32_t thunk = read<uint32_t>(image.pBase + lookup + 4 * i);
            if (thunk == 0) break;
            // With the high bit set the import is by ordinal; otherwise the thunk is the RVA of a
            // 2-byte hint followed by the name.
            const char* function = (thunk & 0x80000000u) ? "(by ordinal)"
                                                         : reinterpret_cast<const char*>(image.pBase + thunk + 2);
            const uint32_t address = uint32_t(reinterpret_cast<uintptr_t>(win32::resolveImport(dll, function)));
            std::memcpy(image.pBase + firstThunk + 4 * i, &address, 4);
        }
    }

    directory(9, rva, size);
    // This must come after relocation, because the TLS directory holds absolute addresses that are
    // read here as already moved pointers.
    if (rva != 0) {
        // The DLL's TLS index; its TLS data and callbacks (VAs, relocated above).
        const uint32_t start = read<uint32_t>(image.pBase + rva), end = read<uint32_t>(image.pBase + rva + 4);
        const uint32_t indexAddress = read<uint32_t>(image.pBase + rva + 8);
        image.nTlsCallbacks = read<uint32_t>(image.pBase + rva + 12);
        if (indexAddress != 0)
            win32::registerTlsTemplate(reinterpret_cast<const void*>(uintptr_t(start)),
                                       reinterpret_cast<const void*>(uintptr_t(end)),
                                       reinterpret_cast<unsigned*>(uintptr_t(indexAddress)));
    }
    remember(&image, true);
    return true;
}

// TLS callbacks run in array order up to a zero entry, and their results are ignored. The entry
// point then runs with the same reason. Only the entry point's nonzero result decides the answer,
// and an image without one counts as success.
bool notifyImage(PeImage& image, uint32_t reason) {
    if (image.nTlsCallbacks != 0) {
        for (const uint32_t* cb = reinterpret_cast<const uint32_t*>(uintptr_t(image.nTlsCallbacks)); *cb != 0; ++cb)
            reinterpret_cast<DllEntry>(uintptr_t(*cb))(image.pBase, reason, nullptr);
    }
    if (image.nEntry == 0) return true;
    return reinterpret_cast<DllEntry>(image.pBase + image.nEntry)(image.pBase, reason, nullptr) != 0;
}

// Removing the image from the table first keeps imageContaining from returning memory that is
// about to go. A second call finds pBase null and only clears the table.
void unmapImage(PeImage& image) {
    remember(&image, false);
    if (image.pBase != nullptr) munmap(image.pBase, image.nSize);
    image.pBase = nullptr;
}

// Reads export directory 0 from the mapped headers and compares names exactly. The matching name's
// ordinal picks the function RVA, and null means no directory or no match.
void* findExport(const PeImage& image, const char* name) {
    const uint32_t pe = read<uint32_t>(image.pBase + 0x3C);
    const uint32_t rva = read<uint32_t>(image.pBase + pe + 0x18 + 96);
    if (rva == 0) return nullptr;
    const uint8_t* dir = image.pBase + rva;
    const uint32_t names = read<uint32_t>(dir + 24);
    const uint32_t functions = read<uint32_t>(dir + 28);
    const uint32_t nameTable = read<uint32_t>(dir + 32);
    const uint32_t ordinalTable = read<uint32_t>(dir + 36);
    for (uint32_t i = 0; i < names; ++i) {
        const char* exported =
            reinterpret_cast<const char*>(image.pBase + read<uint32_t>(image.pBase + nameTable + 4 * i));
        if (std::strcmp(exported, name) != 0) continue;
        const uint16_t ordinal = read<uint16_t>(image.pBase + ordinalTable + 2 * i);
        return image.pBase + read<uint32_t>(image.pBase + functions + 4 * ordinal);
    }
    return nullptr;
}

}  // namespace zor::platform::pe
