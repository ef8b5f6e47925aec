// The platform host: loads each plug-in library the way a FreeFrame host does on this platform,
// checks the records, the calling convention and the library's behaviour on unload and reload,
// runs a few frames of every kind through it, also under a host's own floating-point settings, and
// writes a report whose text is the same on every target when the plug-ins compute the same bytes.
//
//   zor_platform_host [--report FILE] [--reload-cycles N] PLUGIN...
//
// Exit status 0 when every check passed, 1 when any failed, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "describe.h"
#include "float_settings.h"
#include "frames.h"
#include "record_layout.h"
#include "../../support/plugin_loader.h"

namespace zor::platform {
namespace {

using test::PluginLoader;

constexpr FormatCase kFormats[] = {
    {64, 48, 2, 1},
    {37, 23, 1, 2},
    {20, 14, 2, 2},
};

std::string fileStem(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void runPlugin(const std::string& path, int reloadCycles, Report& report) {
    report.setSubject(fileStem(path));
    PluginLoader loader(path);
    if (!loader.open()) {
        report.fail("cannot load %s: %s", path.c_str(), loader.error().c_str());
        return;
    }
    PlugClient plug(loader.entry(), report);
    const PluginFacts facts = describePlugin(plug, report, fileStem(path));
    for (const FormatCase& format : kFormats) runFrames(plug, report, facts, format, 0, &format == &kFormats[0]);
    runUnderHostFloatSettings(plug, report, facts);

    // The library's worker threads sleep inside it now. A host may unload it at any time; the
    // library must stay mapped, and come back as the same working copy.
    void* const firstEntry = loader.entry();
    for (int cycle = 1; cycle <= reloadCycles; ++cycle) {
        loader.close();
        report.check(loader.entryStillMapped(), "the library stays loaded after the host unloads it");
        if (!loader.open()) {
            report.fail("cannot load %s again: %s", path.c_str(), loader.error().c_str());
            return;
        }
        report.check(loader.entry() == firstEntry, "loading again gives back the same library");
        PlugClient again(loader.entry(), report);
        runFrames(again, report, facts, kFormats[0], cycle, false);
    }
    loader.close();
    report.check(loader.entryStillMapped(), "the library stays loaded after the host unloads it");
}

}  // namespace
}  // namespace zor::platform

int main(int argc, char** argv) {
    using namespace zor::platform;
    std::string reportPath;
    int reloadCycles = 3;
    std::vector<std::string> plugins;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--report" && i + 1 < argc) {
            reportPath = argv[++i];
        } else if (arg == "--reload-cycles" && i + 1 < argc) {
            reloadCycles = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        } else {
            plugins.push_back(arg);
        }
    }
    if (plugins.empty()) {
        std::fprintf(stderr, "usage: %s [--report FILE] [--reload-cycles N] PLUGIN...\n", argv[0]);
        return 2;
    }
    std::fprintf(stderr,
                 "host records (%u-bit): information %u, extended information %u, parameter set %u, "
                 "frame copy %u, multi-frame %u, slot %u bytes\n",
                 unsigned(sizeof(void*) * 8), unsigned(kLayout.infoSize), unsigned(kLayout.extSize),
                 unsigned(kLayout.paramSetSize), unsigned(kLayout.frameCopySize), unsigned(kLayout.multiSize),
                 unsigned(kLayout.slotSize));

    FILE* out = reportPath.empty() ? stdout : std::fopen(reportPath.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", reportPath.c_str());
        return 2;
    }
    Report report;
    report.setSink(out);
    for (const std::string& path : plugins) runPlugin(path, reloadCycles, report);
    if (out != stdout) std::fclose(out);
    std::fprintf(stderr, "%u plug-in(s), %d failed check(s)\n", unsigned(plugins.size()), report.failures());
    return report.failures() == 0 ? 0 : 1;
}
