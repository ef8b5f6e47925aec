/*
 * Opens a plug-in library by path with LoadLibraryA on Windows or dlopen elsewhere, then looks up
 * plugMain, leaving a readable reason in sError when either step fails. open() sets pHandle before
 * pEntry, so after a missing export the library stays loaded until close() or the destructor frees
 * it. close() clears only the handle and keeps pEntry, so entryStillMapped() can still ask whether
 * that address lies in a loaded module.
 */
#include "plugin_loader.h"

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zor::test {

PluginLoader::PluginLoader(std::string path) : sPath(std::move(path)) {}

PluginLoader::~PluginLoader() { close(); }

#if defined(_WIN32)

bool PluginLoader::open() {
    HMODULE module = LoadLibraryA(sPath.c_str());
    if (module == nullptr) {
        sError = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return false;
    }
    pHandle = module;
    pEntry = reinterpret_cast<void*>(GetProcAddress(module, "plugMain"));
    if (pEntry == nullptr) {
        sError = "no export named plugMain";
        return false;
    }
    return true;
}

void PluginLoader::close() {
    if (pHandle != nullptr) FreeLibrary(static_cast<HMODULE>(pHandle));
    pHandle = nullptr;
}

bool PluginLoader::entryStillMapped() const {
    HMODULE module = nullptr;
    // GetModuleHandleEx finds the module containing the address, and UNCHANGED_REFCOUNT keeps the
    // lookup from adding a reference that would hold the library in memory.
    return pEntry != nullptr &&
           GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCSTR>(pEntry), &module) != 0;
}

#else

bool PluginLoader::open() {
    pHandle = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pHandle == nullptr) {
        const char* why = dlerror();
        sError = why != nullptr ? why : "dlopen failed";
        return false;
    }
    pEntry = dlsym(pHandle, "plugMain");
    if (pEntry == nullptr) {
        sError = "no symbol named plugMain";
        return false;
    }
    return true;
}

void PluginLoader::close() {
    if (pHandle != nullptr) dlclose(pHandle);
    pHandle = nullptr;
}

bool PluginLoader::entryStillMapped() const {
    // RTLD_NOLOAD returns a handle only if the library is already loaded and never loads it; the
    // reference it adds is dropped again right after the lookup.
    void* again = dlopen(sPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (again == nullptr) return false;
    void* entry = dlsym(again, "plugMain");
    dlclose(again);
    return entry == pEntry;
}

#endif

}  // namespace zor::test
