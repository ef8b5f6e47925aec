// Replays what Gem's [pix_freeframe] does with a plug-in for one picture, and compares pictures.
//
//   zor_gem_replay PLUGIN --input IN.png STEP...     STEP: --frame OUT.png | --set INDEX=VALUE
//       One instance for the picture's size, 32-bit frames, orientation 1 (top row first), as Gem
//       creates it. Each --frame hands the plug-in a fresh copy of the picture through code 3 and
//       writes the result; each --set stores a parameter through code 8 before the next frame.
//   zor_gem_replay --compare A.png B.png
//       Exit status 0 when both hold the same RGBA bytes; otherwise tells where they differ.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../host/plug_client.h"
#include "../host/record_layout.h"
#include "../../support/plugin_loader.h"
#include "png_rgba.h"

namespace zor::platform {
namespace {

using test::PluginLoader;

int compare(const std::string& a, const std::string& b) {
    RgbaImage x, y;
    std::string why;
    if (!readPngRgba(a, x, why) || !readPngRgba(b, y, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    if (x.nWidth != y.nWidth || x.nHeight != y.nHeight) {
        std::printf("%s is %ux%u, %s is %ux%u\n", a.c_str(), x.nWidth, x.nHeight, b.c_str(), y.nWidth, y.nHeight);
        return 1;
    }
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < x.aPixels.size(); i += 4) {
        if (std::memcmp(&x.aPixels[i], &y.aPixels[i], 4) != 0 && differing++ == 0) first = i;
    }
    if (differing == 0) return 0;
    const size_t px = first / 4;
    std::printf("%zu of %zu pixels differ; first at (%zu, %zu): %u %u %u %u against %u %u %u %u\n", differing,
                x.aPixels.size() / 4, px % x.nWidth, px / x.nWidth, x.aPixels[first], x.aPixels[first + 1],
                x.aPixels[first + 2], x.aPixels[first + 3], y.aPixels[first], y.aPixels[first + 1],
                y.aPixels[first + 2], y.aPixels[first + 3]);
    return 1;
}

int replay(const std::string& plugin, const std::vector<std::string>& args) {
    RgbaImage picture;
    std::string why;
    size_t i = 0;
    if (args.size() < 2 || args[0] != "--input" || !readPngRgba(args[1], picture, why)) {
        std::fprintf(stderr, "%s\n", why.empty() ? "--input IN.png comes first" : why.c_str());
        return 2;
    }
    i = 2;
    PluginLoader loader(plugin);
    if (!loader.open()) {
        std::fprintf(stderr, "cannot load %s: %s\n", plugin.c_str(), loader.error().c_str());
        return 1;
    }
    Report report;
    report.setSubject(plugin);
    PlugClient plug(loader.entry(), report);
    uint8_t format[16];
    putU32(format, 0, picture.nWidth);
    putU32(format, 4, picture.nHeight);
    putU32(format, 8, 2);
    putU32(format, 12, 1);
    const Word created = plug.callPointer(11, format);
    if (created == 0 || PlugClient::low32(created) == kFail) {
        std::fprintf(stderr, "%s refused a %ux%u 32-bit instance\n", plugin.c_str(), picture.nWidth, picture.nHeight);
        return 1;
    }
    const void* instance = PlugClient::asPointer(created);
    for (; i + 1 < args.size(); i += 2) {
        if (args[i] == "--set") {
            const size_t eq = args[i + 1].find('=');
            std::vector<uint8_t> set(kLayout.paramSetSize, 0);
            putU32(set.data(), 0, uint32_t(std::strtoul(args[i + 1].substr(0, eq).c_str(), nullptr, 10)));
            putF32(set.data(), kLayout.paramSetValue, std::strtof(args[i + 1].substr(eq + 1).c_str(), nullptr));
            if (eq == std::string::npos || plug.callPointer32(8, set.data(), instance) != kSuccess) {
                std::fprintf(stderr, "cannot set %s\n", args[i + 1].c_str());
                return 1;
            }
        } else if (args[i] == "--frame") {
            RgbaImage frame = picture;
            if (plug.callPointer32(3, frame.aPixels.data(), instance) != kSuccess) {
                std::fprintf(stderr, "code 3 failed\n");
                return 1;
            }
            if (!writePngRgba(args[i + 1], frame, why)) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return 1;
            }
        } else {
            std::fprintf(stderr, "unknown step %s\n", args[i].c_str());
            return 2;
        }
    }
    plug.callIndex(12, 0, instance);
    return report.failures() == 0 && i == args.size() ? 0 : 1;
}

}  // namespace
}  // namespace zor::platform

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--compare") return zor::platform::compare(args[1], args[2]);
    if (args.size() >= 3 && args[0][0] != '-') return zor::platform::replay(args[0], {args.begin() + 1, args.end()});
    std::fprintf(stderr,
                 "usage: %s PLUGIN --input IN.png [--set INDEX=VALUE | --frame OUT.png]...\n"
                 "       %s --compare A.png B.png\n",
                 argv[0], argv[0]);
    return 2;
}
