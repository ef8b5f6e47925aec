// A plug-in library loaded the way a host loads it: by path, through plugMain only.
#pragma once

#include <dlfcn.h>

#include <string>

#include "host/freeframe.h"

namespace zor::test {

using PlugMainFn = PlugValue (*)(uint32_t, PlugValue, void*);

class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& path) {
        // RTLD_NOW resolves every symbol now, so a library with an unresolved reference fails here
        // and leaves handle_ null; RTLD_LOCAL keeps its symbols out of later lookups.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // plugMain is the only symbol looked up; if it is absent, plugMain_ stays null.
        if (handle_ != nullptr) plugMain_ = reinterpret_cast<PlugMainFn>(dlsym(handle_, "plugMain"));
    }
    ~PluginLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // Copies would each dlclose the same handle in their destructors.
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return plugMain_ != nullptr; }
    void* handle() const { return handle_; }
    // This calls plugMain_ without a check, so loaded() must be true first.
    PlugValue call(uint32_t code, PlugValue input, void* instance = nullptr) const {
        return plugMain_(code, input, instance);
    }
    PlugValue call(uint32_t code, const void* input, void* instance = nullptr) const {
        return plugMain_(code, plugPointer(input), instance);
    }

private:
    void* handle_ = nullptr;
    PlugMainFn plugMain_ = nullptr;
};

}  // namespace zor::test
