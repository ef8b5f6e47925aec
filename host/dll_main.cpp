// The library entry that the Windows loader calls on load, unload and thread start and end. It
// succeeds for every reason; the plug-ins need no library-wide set-up.
//
// On the first load it pins the module for the life of the process. The thread pool keeps its
// workers asleep inside this DLL between parallel loops; a host that unloads the plug-in would
// pull the code out from under them and crash later, at some unrelated point. A pinned module
// stays mapped through FreeLibrary, and a later LoadLibrary gets the same, working copy back.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(instance), &self);
    }
    return TRUE;
}
