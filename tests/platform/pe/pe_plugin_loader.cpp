// The platform host's library loading when it runs Windows DLLs through its own PE loader: the
// same contract as LoadLibrary / FreeLibrary, including a pinned DLL staying mapped.
#include <map>
#include <memory>

#include "../../support/plugin_loader.h"
#include "pe_image.h"
#include "win32_api.h"

namespace zor::test {
namespace {

namespace pe = platform::pe;

struct Loaded {
    pe::PeImage image;
    int nReferences = 0;
};
std::map<std::string, std::unique_ptr<Loaded>> gLoaded;

}  // namespace

PluginLoader::PluginLoader(std::string path) : sPath(std::move(path)) {}

PluginLoader::~PluginLoader() { close(); }

bool PluginLoader::open() {
    pe::win32::attachThread();
    // operator[] inserts an empty entry for a new path, so only the first open of a path maps and
    // attaches the DLL and later opens share it; a failed map resets the entry to null so the next
    // open tries again.
    std::unique_ptr<Loaded>& loaded = gLoaded[sPath];
    if (!loaded) {
        loaded = std::make_unique<Loaded>();
        if (!pe::mapImage(sPath, loaded->image, sError)) {
            loaded.reset();
            return false;
        }
        if (!pe::notifyImage(loaded->image, 1)) {
            sError = "the DLL entry refused to load";
            return false;
        }
    }
    // The reference is counted before plugMain is looked up, so close still releases it when open
    // failed for lack of that export.
    ++loaded->nReferences;
    pHandle = loaded.get();
    pEntry = pe::findExport(loaded->image, "plugMain");
    if (pEntry == nullptr) sError = "no export named plugMain";
    return pEntry != nullptr;
}

void PluginLoader::close() {
    if (pHandle == nullptr) return;
    auto* loaded = static_cast<Loaded*>(pHandle);
    pHandle = nullptr;
    // A pinned image is never detached or unmapped.
    if (--loaded->nReferences > 0 || loaded->image.fPinned) return;
    pe::notifyImage(loaded->image, 0);
    pe::unmapImage(loaded->image);
    gLoaded.erase(sPath);
}

bool PluginLoader::entryStillMapped() const { return pEntry != nullptr && pe::imageContaining(pEntry) != nullptr; }

}  // namespace zor::test
