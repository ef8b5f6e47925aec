// A frei0r filter plug-in loaded with dlopen, as a yardstick from outside the project: Debian's
// frei0r-plugins package installs them as /usr/lib/frei0r-1/<name>.so. Only the C calls of the
// frei0r interface that a filter needs are used (f0r_init, f0r_construct, f0r_update,
// f0r_destruct, f0r_deinit); no header of the package is needed.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace zor::bench {

class Frei0rFilter {
public:
    // Loads /usr/lib/frei0r-1/<name>.so and makes one instance for frames of the given size;
    // loaded() is false, and error() says why, when the package or the plug-in is missing.
    Frei0rFilter(const char* name, unsigned width, unsigned height) {
        const std::string path = std::string("/usr/lib/frei0r-1/") + name + ".so";
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) {
            error_ = path + " not found (Debian package frei0r-plugins)";
            return;
        }
        init_ = reinterpret_cast<int (*)()>(dlsym(library_, "f0r_init"));
        deinit_ = reinterpret_cast<void (*)()>(dlsym(library_, "f0r_deinit"));
        construct_ = reinterpret_cast<void* (*)(unsigned, unsigned)>(dlsym(library_, "f0r_construct"));
        destruct_ = reinterpret_cast<void (*)(void*)>(dlsym(library_, "f0r_destruct"));
        update_ = reinterpret_cast<void (*)(void*, double, const uint32_t*, uint32_t*)>(dlsym(library_, "f0r_update"));
        if (init_ == nullptr || deinit_ == nullptr || construct_ == nullptr || destruct_ == nullptr ||
            update_ == nullptr) {
            error_ = path + " lacks a frei0r entry point";
            return;
        }
        if (init_() == 0) {
            error_ = path + ": f0r_init failed";
            return;
        }
        initialised_ = true;
        instance_ = construct_(width, height);
        if (instance_ == nullptr) error_ = path + ": f0r_construct failed";
    }
    ~Frei0rFilter() {
        if (instance_ != nullptr) destruct_(instance_);
        if (initialised_) deinit_();
        if (library_ != nullptr) dlclose(library_);
    }
    Frei0rFilter(const Frei0rFilter&) = delete;
    Frei0rFilter& operator=(const Frei0rFilter&) = delete;

    bool loaded() const { return instance_ != nullptr; }
    const std::string& error() const { return error_; }
    // One frame of 32-bit pixels, in to out.
    void update(double time, const uint32_t* in, uint32_t* out) { update_(instance_, time, in, out); }

private:
    void* library_ = nullptr;
    int (*init_)() = nullptr;
    void (*deinit_)() = nullptr;
    void* (*construct_)(unsigned, unsigned) = nullptr;
    void (*destruct_)(void*) = nullptr;
    void (*update_)(void*, double, const uint32_t*, uint32_t*) = nullptr;
    void* instance_ = nullptr;
    bool initialised_ = false;
    std::string error_;
};

}  // namespace zor::bench
