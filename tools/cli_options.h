// ffhost's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/param_args.h"

namespace ffhost {

struct Options {
    bool fHelp = false;
    std::string pluginPath;
    std::string writeSamplePath;  // set: write the pattern to this file and load no plug-in
    bool fInfo = false;
    std::string inputPath;                // a PNG file, or empty for the pattern
    std::string patternName = "sample";
    bool fSizeGiven = false;
    uint32_t nWidth = 640;
    uint32_t nHeight = 480;
    uint32_t nDepth = 32;                 // 24 or 32 bits per pixel
    uint32_t nOrientation = 1;            // 1 or 2
    std::vector<ParamArg> params;
    uint32_t nFrames = 1;
    bool fFramesGiven = false;
    uint32_t nCode = 3;                   // 3, 14 or 16
    std::string outputPattern;            // empty: render without writing

    uint32_t bytesPerPixel() const { return nDepth == 24 ? 3 : 4; }
    uint32_t bitDepthCode() const { return nDepth == 24 ? 1 : 2; }
    // Frames are rendered unless only --info was asked for.
    bool wantsRender() const { return !fInfo || !outputPattern.empty() || fFramesGiven; }
};

// args excludes the program name. Options take their value as the next argument or after '='
// ("--size 64x48", "--size=64x48"). UsageError for anything unknown, missing, malformed or
// contradictory.
Options parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace ffhost
