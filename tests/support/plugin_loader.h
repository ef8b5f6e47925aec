// A plug-in library opened by path the way a host opens it (LoadLibrary or dlopen), its plugMain
// looked up by the plain name, and a way to ask whether the library is still mapped after the
// host let go of it. Nothing of the plug-ins' own headers is used, so that the platform host can
// build it with any toolchain; the 32-bit Windows check links its own PE loader in its place.
#pragma once

#include <string>

namespace zor::test {

class PluginLoader {
public:
    explicit PluginLoader(std::string path);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    bool open();   // false with error() set when the library or plugMain is missing
    void close();  // FreeLibrary / dlclose; the entry address stays known for isMapped()

    void* entry() const { return pEntry; }
    const std::string& error() const { return sError; }

    // Whether code at the last known entry address still belongs to a loaded module.
    bool entryStillMapped() const;

private:
    std::string sPath;
    std::string sError;
    void* pHandle = nullptr;
    void* pEntry = nullptr;
};

}  // namespace zor::test
