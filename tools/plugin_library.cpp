/*
 * Opens a plug-in library by path, with LoadLibraryA on Windows or dlopen elsewhere, and looks up
 * its entry point under each name in kEntryNames in turn, keeping the first one found. Helpers in
 * the anonymous namespace hide the platform differences. The constructor closes the library again
 * before throwing when no entry point exists; otherwise the destructor closes it.
 */
#include "tools/plugin_library.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ffhost {
namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryA(path.c_str())); }
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
std::string lastError() { return "Windows error " + std::to_string(GetLastError()); }
// A 32-bit __stdcall export may carry its decorated name.
constexpr const char* kEntryNames[] = {"plugMain", "plugMain@12"};
#else
void* openLibrary(const std::string& path) {
    // dlopen searches the library path for a bare file name; a user means the file in front of them.
    const std::string local = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather than
    // on a later call; RTLD_LOCAL keeps the plug-in's symbols out of the lookups of libraries
    // loaded after it.
    return dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void closeLibrary(void* handle) { dlclose(handle); }
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
std::string lastError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}
constexpr const char* kEntryNames[] = {"plugMain"};
#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
    pHandle = openLibrary(path);
    if (pHandle == nullptr) throw std::runtime_error("cannot load plug-in library '" + path + "': " + lastError());
    // The undecorated name is tried first, so a library exporting both gets the plain one.
    for (const char* name : kEntryNames) {
        if (void* symbol = findSymbol(pHandle, name)) {
            fPlugMain = reinterpret_cast<PlugMainFn>(symbol);
            return;
        }
    }
    // A constructor that throws never reaches the destructor, so the handle must be released here
    // or it stays loaded.
    closeLibrary(pHandle);
    throw std::runtime_error("'" + path + "' is not a FreeFrame plug-in: it exports no plugMain");
}

PluginLibrary::~PluginLibrary() { closeLibrary(pHandle); }

}  // namespace ffhost
