// A 32-bit Windows DLL mapped into a 32-bit Linux process: sections placed, base relocations
// applied, imports bound to this program's stand-ins for the Windows system DLLs (win32_api.h),
// TLS callbacks and the DLL entry run. This is the platform host's way to execute the Windows
// plug-ins on a machine that cannot run Wine; it implements just what the plug-in DLLs import.
#pragma once

#include <cstdint>
#include <string>

namespace zor::platform::pe {

struct PeImage {
    uint8_t* pBase = nullptr;
    uint32_t nSize = 0;
    uint32_t nEntry = 0;          // RVA of the DLL entry, 0 when none
    uint32_t nTlsCallbacks = 0;   // VA of the TLS callback list, 0 when none
    bool fPinned = false;         // set when the DLL pins itself (GetModuleHandleEx ... PIN)
    bool fAttached = false;
};

// Maps and binds the DLL; false with why set on a file this loader cannot take.
bool mapImage(const std::string& path, PeImage& image, std::string& why);
// Runs the TLS callbacks and the entry with the given reason (1 attach, 0 detach).
bool notifyImage(PeImage& image, uint32_t reason);
void unmapImage(PeImage& image);
// Address of an exported function, or nullptr.
void* findExport(const PeImage& image, const char* name);

// The image that contains an address, for GetModuleHandleEx and GetProcAddress.
PeImage* imageContaining(const void* address);

}  // namespace zor::platform::pe
