// A plug-in library opened by path, and its plugMain. The host speaks to a plug-in through that one
// function only and never links a plug-in's code.
#pragma once

#include <string>

#include "host/freeframe.h"

namespace ffhost {

using PlugMainFn = zor::PlugValue(FF_CALL*)(uint32_t code, zor::PlugValue input, void* instance);

class PluginLibrary {
public:
    // std::runtime_error naming the path when the library cannot be loaded or exports no plugMain.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    PlugMainFn plugMain() const { return fPlugMain; }

private:
    void* pHandle = nullptr;
    PlugMainFn fPlugMain = nullptr;
};

}  // namespace ffhost
